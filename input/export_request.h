// What the writers of TIFF and PDF files have in common.
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {

// Pages count from 0, and both ends belong to the range.
struct PageRange {
    int32_t first = 0;
    int32_t last = 0;
};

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
