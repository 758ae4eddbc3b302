// What the writers of TIFF and PDF files have in common.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {

// Pages count from 0, and both ends belong to the range.
struct PageRange {
    int32_t first = 0;
    int32_t last = 0;
};

// As the last page of a range: the source's last, however many pages it has.
constexpr int32_t kToTheLastPage = std::numeric_limits<int32_t>::max();

// The pages of `pages` that a source of `pageCount` pages has; empty when it has none of them.
inline PageRange pages_of_source(PageRange pages, int32_t pageCount) {
    return {std::max(pages.first, 0), std::min(pages.last, pageCount - 1)};
}

// A page that the source does not have was asked for, other than through kToTheLastPage.
inline bool runs_past_the_end(PageRange pages, int32_t pageCount) {
    return pages.last != kToTheLastPage && pages.last >= pageCount;
}

struct ExportRequest {
    const char* source = "";
    const char* target = "";
    PageRange pages;
    bool append = false;  // the pages follow those that the target has, in place of replacing it
};

// Leaves the cause in `lastError` and in the trace, and returns -1.
inline int export_failure(BarcodeState& state, VemrakError error, const char* traceLine) {
    VK_TRACE(state, "%s", traceLine);
    state.lastError = error;
    return -1;
}

}  // namespace vemrak
