/*
 * Turns the size that a file claims into an allocated bitmap, or into the `lastError` code that
 * tells why there is none.
 */
#include "input/loaded_page.h"

#include <limits>

#include "engine/state.h"

namespace vemrak {

std::optional<OwnedBitmap> new_page_bitmap(BarcodeState& state, int64_t width, int64_t height, int bitsPixel,
                                           Fill fill) {
    std::optional<OwnedBitmap> page;
    if (width <= 0 || height <= 0) {
        state.lastError = kGeneralFailure;
    } else if (width > kMaxPageSide || height > kMaxPageSide) {
        state.lastError = kUnsupportedLayout;
    } else {
        const int64_t size = padded_to_dword(packed_row_bytes(width, bitsPixel)) * height;
        // A size above the 32-bit limit is never tried, and ends in the same kOutOfMemory as a
        // failed allocation.
        if (size <= std::numeric_limits<int32_t>::max()) page = try_new_bitmap(width, height, bitsPixel, fill);
        if (!page) state.lastError = kOutOfMemory;
    }
    return page;
}

}  // namespace vemrak
