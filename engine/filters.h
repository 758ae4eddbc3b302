#pragma once

#include "engine/bitmap.h"
#include "engine/state.h"

// Filters for the prepared image, which has 1 or 8 bits a pixel.
namespace vemrak {

void invert(const BarcodeBitmap& bitmap);

// One pass of a 3 x 3 window, written at its centre: the mean of a grey image; black where at least `bias` pixels of a
// 1-bit image are. The border, which no window covers, becomes paper.
OwnedBitmap median_filter(const BarcodeBitmap& bitmap, int bias);

// The same in parts: the filtered image with its border, and then its memory rows `first` up to `end`. Threads may
// filter different rows at once.
OwnedBitmap median_filter_border(const BarcodeBitmap& bitmap);
void median_filter_rows(const BarcodeBitmap& bitmap, int bias, int first, int end, const BarcodeBitmap& filtered);

// Clears the black runs of a 1-bit image that are shorter than NoiseReduction across the lines of `pass`: the bars
// that the pass reads are long that way, and specks are not.
void reduce_noise(const BarcodeSettings& settings, const BarcodeBitmap& bitmap, PassKind pass);

// Whether the page inside BlankPageMargin is as good as uniform.
bool _vk_test_blank_page(const BarcodeSettings& settings, const BarcodeBitmap& bitmap);

}  // namespace vemrak
