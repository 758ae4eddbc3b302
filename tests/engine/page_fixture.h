// An engine state with a page under scan, for tests of the steps below the exported functions.
#pragma once

#include <vector>

#include "engine/line_buffers.h"
#include "engine/preparation.h"
#include "engine/runs.h"
#include "engine/state.h"
#include "tests/support/image.h"

namespace vemrak::test {

// The packed rows end with this function, so the result has to hold pixels of its own.
inline OwnedBitmap bitmap_of(const Image& image, Depth depth) {
    PackedRows rows = image.packed(depth);
    return copy_bitmap({.width = rows.width,
                        .height = rows.height,
                        .widthBytes = rows.bytesPerRow,
                        .bitsPixel = static_cast<uint16_t>(rows.bitsPerPixel),
                        .bits = rows.bytes.data()});
}

inline Image image_of(const BarcodeBitmap& bitmap) {
    Image image(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) image.at(x, y) = grey_at(grey_page_of(bitmap), x, y);
    }
    return image;
}

// Noise on a mid grey page, cut to black and white, gives dense irregular runs without drawing a
// symbol.
inline Image speckles(int width, int height) {
    return Image(width, height, 128).noisy(60).thresholded();
}

// The page is built before the constructor's body runs, because the scan area and the bounds are
// taken from its bitmap. The pass is selected last, when the state already describes the page.
struct PageUnderScan {
    BarcodeState state;
    OwnedBitmap page;

    explicit PageUnderScan(const Image& image, Depth depth = Depth::kBlackAndWhite, PassKind pass = kHorizontalPass)
        : page(bitmap_of(image, depth)) {
        state.page = {.resolution = 200,
                      .unrotatedWidth = image.width(),
                      .unrotatedHeight = image.height(),
                      .scanArea = whole_scan_area(page.bitmap)};
        state.settings->TimeOut = 0;
        set_bitmap_bounds(state, page.bitmap);
        select_pass(state, pass);
    }

    // Gives the run widths of one row. The threshold is reset on each call, so the result does not
    // depend on a row read earlier. The widths are copied into the vector because the buffer ends
    // with the function.
    std::vector<int> runs(int row, int start = -1, int end = -1) {
        const RunArray buffer = _vk_new_run_array(state);
        state.pass.lineThreshold = 0;
        const int count = _vk_extract_runs(state, line_of_row(state, row), buffer.get(), false, start, end);
        return {buffer.get(), buffer.get() + count};
    }
};

}  // namespace vemrak::test
