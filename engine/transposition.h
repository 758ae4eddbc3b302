#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/bitmap.h"

namespace vemrak {

// Equally long lines of 1-bit or 8-bit pixels. The step from one to the next may be negative.
struct Lines {
    uint8_t* first = nullptr;
    ptrdiff_t step = 0;
    int32_t count = 0;
    int32_t length = 0;
};

inline uint8_t* line_at(const Lines& lines, int index) {
    return lines.first + index * lines.step;
}

inline Lines memory_rows_of(const BarcodeBitmap& bitmap) {
    return {bitmap.bits, bitmap.widthBytes, bitmap.height, bitmap.width};
}

inline Lines image_rows_of(const BarcodeBitmap& bitmap) {
    return {image_row(bitmap, 0), -ptrdiff_t{bitmap.widthBytes}, bitmap.height, bitmap.width};
}

// Pixel x of line y becomes pixel y of line x.
void transpose(const Lines& source, const Lines& target, int bitsPixel);

// The lines are transposed in bands of so many, each of which writes to parts of the target that no other touches.
constexpr int kTransposedBand = 64;

inline int transposed_bands(const Lines& source) {
    return (source.count + kTransposedBand - 1) / kTransposedBand;
}

// Transposes the source lines of bands `firstBand` up to `endBand`. Threads may transpose different bands at once.
void transpose(const Lines& source, const Lines& target, int bitsPixel, int firstBand, int endBand);

// A bitmap whose memory row x is column x of `bitmap`, from the top down.
OwnedBitmap columns_of(const BarcodeBitmap& bitmap);

// Every `step`-th column of a 1-bit or 8-bit bitmap, from the top down, each as the line of columns_of would be
// (without its padding), gathered row by row: cheaper than the whole transposition where few columns are wanted.
struct SampledColumns {
    std::vector<uint8_t> pixels;
    size_t stride = 0;  // bytes a column

    const uint8_t* column(int sample) const { return pixels.data() + static_cast<size_t>(sample) * stride; }
};

SampledColumns sample_columns(const BarcodeBitmap& bitmap, int step);

// The same in parts: room for the samples, zeroed, and then the samples of rows `first` up to `end`, counted from
// the top. Threads may sample different rows at once where each part but the last starts and ends at a multiple of 8
// rows, so that no two write to the same byte.
SampledColumns unsampled_columns(const BarcodeBitmap& bitmap, int step);
void sample_rows(const BarcodeBitmap& bitmap, int step, int first, int end, SampledColumns& sampled);

}  // namespace vemrak
