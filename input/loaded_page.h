// What every loader delivers.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/bitmap.h"

namespace vemrak {

struct BarcodeState;

// Dots per inch of an image that does not tell its own.
constexpr int16_t kDefaultResolution = 200;

struct LoadedPage {
    OwnedBitmap image;
    float resolution = kDefaultResolution;
    uint16_t photometric = 0;  // as vemrakScanBarcodeFromBitmap takes it
};

// The engine scans bottom-up rows; bitmap handles are made from top-down ones.
enum class RowOrder { kBottomUp, kTopDown };

// Where row `y` of the picture, counted from the top, belongs.
inline uint8_t* row_in_order(const BarcodeBitmap& bitmap, RowOrder order, int y) {
    return order == RowOrder::kBottomUp ? image_row(bitmap, y) : memory_row(bitmap, y);
}

// Room for a page of the size that a file claims. Otherwise `lastError` tells that the page has no area, has a side
// that the engine cannot scan, or needs more memory than can be had or than a BITMAP's 32-bit sizes can address.
std::optional<OwnedBitmap> new_page_bitmap(BarcodeState& state, int64_t width, int64_t height, int bitsPixel,
                                           Fill fill);

}  // namespace vemrak
