// Pages from the Debenu library as bitmaps. Pages count from 1. An image that covers the page is taken while
// PdfImageOnly is set; when it cannot be decoded, the page is rendered after all.
#pragma once

#include <optional>

#include "engine/bitmap.h"
#include "input/debenu/debenu_library.h"
#include "platform/handles.h"

namespace vemrak {

// The bottom row comes first, and in a 1-bit page a set bit is white.
std::optional<OwnedBitmap> debenuGetPageBitmap(DebenuSession& session, const PdfSource& source, int page);

struct DebenuPageHandle {
    platform::OwnedBitmapHandle handle;

    // What a page that came as BMP says of itself.
    std::optional<int16_t> resolution;
    bool setBitIsBlack = false;
};

// Also measures the page's text.
std::optional<DebenuPageHandle> debenu_page_handle(DebenuSession& session, const PdfSource& source, int page);

}  // namespace vemrak
