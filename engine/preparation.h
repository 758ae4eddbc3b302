#pragma once

#include <cstdint>
#include <optional>

#include "engine/bitmap.h"
#include "engine/state.h"

// Turns a page of any depth into the 1-bit or 8-bit image that lines are read from. All of these throw std::bad_alloc.
namespace vemrak {

// The page on its way through preparation. It borrows the caller's pixels until a step has to change them.
struct WorkingImage {
    BarcodeBitmap bitmap;
    PixelMemory pixels;         // null while borrowed
    bool isEngineCopy = false;  // no longer the caller's black-and-white image as it came
};

void replace_pixels(WorkingImage& image, OwnedBitmap replacement);
void make_writable(WorkingImage& image);

inline Rect whole_scan_area(const BarcodeBitmap& bitmap) {
    return {0, bitmap.height, bitmap.width, 0};
}

// `bitmap` with a positive height and padded rows; nothing when the engine cannot read its layout.
std::optional<BarcodeBitmap> checked_layout(const BarcodeBitmap& bitmap);

// Runs the steps that the current block asks for on a bitmap of checked layout, and describes the page in `state.page`.
WorkingImage _vk_prepare_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                                uint16_t photometric);

// The image that `pass` would read, without inversion and scan area; nothing, with `lastError` set, for a bad layout.
std::optional<OwnedBitmap> _vk_preprocess_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, uint16_t photometric,
                                                 PassKind pass);

// An 8-bit copy, with the contrast and colour weights of the current block. `photometric` matters for 1-bit images
// only.
OwnedBitmap vemrakReduceColorsGray(const BarcodeState& state, const BarcodeBitmap& bitmap, uint16_t photometric);

}  // namespace vemrak
