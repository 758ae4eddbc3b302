#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/pixel_memory.h"

namespace vemrak {

// A page image in the layout of the Windows BITMAP structure; it does not own its pixels. Rows are bottom-up. In a
// 1-bit image a set bit is black and the most significant bit is the leftmost pixel; in an 8-bit image 0 is black.
struct BarcodeBitmap {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthBytes = 0;
    uint16_t planes = 1;
    uint16_t bitsPixel = 0;
    uint8_t* bits = nullptr;
};

// Run widths are 16 bits wide, so no line may be longer.
constexpr int32_t kMaxPageSide = 65535;

constexpr int64_t packed_row_bytes(int64_t width, int bitsPixel) {
    return (width * bitsPixel + 7) / 8;
}
constexpr int64_t padded_to_dword(int64_t bytes) {
    return (bytes + 3) / 4 * 4;
}

// Row 0 is the bottom row of the picture.
inline uint8_t* memory_row(const BarcodeBitmap& bitmap, int row) {
    return bitmap.bits + static_cast<ptrdiff_t>(row) * bitmap.widthBytes;
}

// Row 0 is the top row of the picture.
inline uint8_t* image_row(const BarcodeBitmap& bitmap, int y) {
    return memory_row(bitmap, bitmap.height - 1 - y);
}

// A byte of plain paper: no set bit in a 1-bit image, white in an 8-bit one.
constexpr uint8_t paper_byte(int bitsPixel) {
    return bitsPixel == 1 ? 0x00 : 0xFF;
}

inline size_t byte_size(const BarcodeBitmap& bitmap) {
    return static_cast<size_t>(bitmap.widthBytes) * static_cast<size_t>(bitmap.height);
}

struct FreeMemory {
    void operator()(void* block) const { std::free(block); }
};

struct OwnedBitmap {
    BarcodeBitmap bitmap;
    PixelMemory pixels;
};

// Rows are padded to 4 bytes; the padding is 0 with either fill. Nothing when the size is negative or cannot be had.
std::optional<OwnedBitmap> try_new_bitmap(int64_t width, int64_t height, int bitsPixel, Fill fill);

// Like try_new_bitmap, but throws std::bad_alloc.
OwnedBitmap new_bitmap(int64_t width, int64_t height, int bitsPixel, Fill fill);

// A copy with padded rows, whatever the stride of the source. Throws std::bad_alloc.
OwnedBitmap copy_bitmap(const BarcodeBitmap& source);

// Frees pixels that came from malloc and clears the pointer.
void vemrakFreeBitmap(BarcodeBitmap& bitmap);

// The page as the 2-D readers sample it: grey levels, rows from the top, white beyond its edges. A black-and-white page
// is read in place, as 0 and 255.
struct GreyPage {
    const uint8_t* topRow = nullptr;
    ptrdiff_t rowStep = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool twoLevel = false;
};

inline GreyPage grey_page_of(const BarcodeBitmap& bitmap) {
    return {image_row(bitmap, 0), -ptrdiff_t{bitmap.widthBytes}, bitmap.width, bitmap.height, bitmap.bitsPixel == 1};
}

inline bool is_inside(const GreyPage& page, int x, int y) {
    return x >= 0 && y >= 0 && x < page.width && y < page.height;
}

// For a point that the caller knows to lie on the page.
inline uint8_t grey_inside(const GreyPage& page, int x, int y) {
    const uint8_t* row = page.topRow + y * page.rowStep;
    if (!page.twoLevel) return row[x];
    return (row[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
}

inline uint8_t grey_at(const GreyPage& page, int x, int y) {
    return is_inside(page, x, y) ? grey_inside(page, x, y) : 255;
}

}  // namespace vemrak
