#include "engine/transposition.h"

#include <algorithm>
#include <array>

#include "engine/bit_rows.h"
#include "platform/simd.h"

namespace vemrak {
namespace {

using BitBlock = std::array<uint64_t, 64>;

// Within every square of 2 * kSide pixels, swaps the upper right and the lower left quarter.
template <int kSide>
void swap_quarters(BitBlock& block) {
    constexpr uint64_t kRightHalves = kAllPixels / ((uint64_t{1} << kSide) + 1);
    for (int top = 0; top < 64; top += 2 * kSide) {
        for (int row = top; row < top + kSide; ++row) {
            const uint64_t difference = (block[row] ^ block[row + kSide] >> kSide) & kRightHalves;
            block[row] ^= difference;
            block[row + kSide] ^= difference << kSide;
        }
    }
    if constexpr (kSide > 1) swap_quarters<kSide / 2>(block);
}

void transpose_bit_block(const Lines& source, const Lines& target, int x, int y) {
    BitBlock block{};
    uint64_t ink = 0;
    const int rows = std::min(64, source.count - y), columns = std::min(64, source.length - x);
    for (int i = 0; i < rows; ++i) ink |= block[i] = load_pixels(line_at(source, y + i), x, source.length);
    if (ink) swap_quarters<32>(block);
    for (int i = 0; i < columns; ++i) store_pixels(line_at(target, x + i), y, target.length, block[i]);
}

// Four perfect shuffles of 16 vectors transpose them.
void transpose_16_bytes(const Lines& source, const Lines& target, int x, int y) {
    std::array<platform::Bytes16, 16> block, next;
    const uint8_t* from = line_at(source, y) + x;
    for (int i = 0; i < 16; ++i, from += source.step) block[i] = platform::load16(from);
#pragma GCC unroll 4
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 8; ++i) {
            const platform::Bytes16 a = block[i], b = block[i + 8];
            next[2 * i] = __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
            next[2 * i + 1] =
                __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        }
        block = next;
    }
    uint8_t* to = line_at(target, x) + y;
    for (int i = 0; i < 16; ++i, to += target.step) platform::store16(to, block[i]);
}

void transpose_byte_block(const Lines& source, const Lines& target, int x, int y) {
    const int right = std::min(x + 64, source.length), bottom = std::min(y + 64, source.count);
    if (source.length < 16 || source.count < 16) {
        for (int row = y; row < bottom; ++row) {
            for (int column = x; column < right; ++column) line_at(target, column)[row] = line_at(source, row)[column];
        }
        return;
    }
    // At the edges of the image the last square overlaps the one before it.
    for (int column = x; column < right; column += 16) {
        for (int row = y; row < bottom; row += 16) {
            transpose_16_bytes(source, target, std::min(column, source.length - 16), std::min(row, source.count - 16));
        }
    }
}

}  // namespace

void transpose(const Lines& source, const Lines& target, int bitsPixel) {
    transpose(source, target, bitsPixel, 0, transposed_bands(source));
}

void transpose(const Lines& source, const Lines& target, int bitsPixel, int firstBand, int endBand) {
    const auto transposeBlock = bitsPixel == 1 ? transpose_bit_block : transpose_byte_block;
    const int end = std::min(endBand * kTransposedBand, source.count);
    for (int y = firstBand * kTransposedBand; y < end; y += kTransposedBand) {
        for (int x = 0; x < source.length; x += kTransposedBand) transposeBlock(source, target, x, y);
    }
}

OwnedBitmap columns_of(const BarcodeBitmap& bitmap) {
    OwnedBitmap columns = new_bitmap(bitmap.height, bitmap.width, bitmap.bitsPixel, Fill::kNone);
    transpose(image_rows_of(bitmap), memory_rows_of(columns.bitmap), bitmap.bitsPixel);
    return columns;
}

}  // namespace vemrak
