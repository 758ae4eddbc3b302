/*
 * Allocates, copies and frees page images. Sizes are checked in try_new_bitmap, which new_bitmap
 * and through it copy_bitmap rely on, turning its empty result into an exception.
 */
#include "engine/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace vemrak {

std::optional<OwnedBitmap> try_new_bitmap(int64_t width, int64_t height, int bitsPixel, Fill fill) {
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // Sizes must fit the 32-bit fields of BarcodeBitmap. That also keeps the 64-bit product of
    // stride and height from overflowing.
    if (width < 0 || height < 0 || width > kLargest || height > kLargest) return std::nullopt;
    const int64_t packed = packed_row_bytes(width, bitsPixel);
    const int64_t stride = padded_to_dword(packed);
    if (stride > kLargest) return std::nullopt;

    OwnedBitmap image{.pixels = allocate_pixels(static_cast<size_t>(stride * height), fill)};
    if (!image.pixels) return std::nullopt;
    image.bitmap = {.width = static_cast<int32_t>(width),
                    .height = static_cast<int32_t>(height),
                    .widthBytes = static_cast<int32_t>(stride),
                    .bitsPixel = static_cast<uint16_t>(bitsPixel),
                    .bits = image.pixels.get()};
    // For 33 pixels of 1 bit, 5 bytes are padded to 8 and bytes 4 to 7 are cleared. Byte 4 holds a
    // pixel, so pixels must be written after this.
    if (fill == Fill::kNone && stride > packed) {
        for (int row = 0; row < height; ++row) std::memset(memory_row(image.bitmap, row) + stride - 4, 0, 4);
    }
    return image;
}

OwnedBitmap new_bitmap(int64_t width, int64_t height, int bitsPixel, Fill fill) {
    std::optional<OwnedBitmap> image = try_new_bitmap(width, height, bitsPixel, fill);
    if (!image) throw std::bad_alloc();
    return std::move(*image);
}

OwnedBitmap copy_bitmap(const BarcodeBitmap& source) {
    OwnedBitmap copy = new_bitmap(source.width, source.height, source.bitsPixel, Fill::kNone);
    // The shorter stride bounds the copy: a source row of 5 bytes fills 5 of 8, and the rest stays
    // 0.
    const auto rowBytes = static_cast<size_t>(std::min(source.widthBytes, copy.bitmap.widthBytes));
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(memory_row(copy.bitmap, row), memory_row(source, row), rowBytes);
    }
    return copy;
}

// Not for the bitmap in an OwnedBitmap, whose bits belong to its `pixels`.
void vemrakFreeBitmap(BarcodeBitmap& bitmap) {
    std::free(bitmap.bits);
    bitmap.bits = nullptr;
}

}  // namespace vemrak
