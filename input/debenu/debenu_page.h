// A page from the Debenu library, as the bytes of an image file.
#pragma once

#include <optional>
#include <vector>

#include "input/debenu/debenu_library.h"

namespace vemrak {

// The library's own numbers. It knows more types than these.
enum class PageDataType : int { kJpeg = 1, kBmp = 2, kTiff = 3, kPng = 4 };

struct PageData {
    PageDataType type;
    std::vector<uint8_t> bytes;
};

struct DebenuPageRequest {
    PdfSource source;
    int page = 1;                // from 1
    bool extractImages = false;  // take an image that covers the page in place of a rendering
    bool extractText = false;    // for its length in the page information
};

// Clears PdfImageOnly when the page has no such image, so that later pages are rendered without a search.
std::optional<PageData> debenuLoadPage(DebenuSession& session, const DebenuLibrary& library,
                                       const DebenuPageRequest& request);

}  // namespace vemrak
