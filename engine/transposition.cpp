#include "engine/transposition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/bit_rows.h"
#include "platform/prefetch.h"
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

#if defined(VEMRAK_AVX2)
// Sixteen lines of 32 bytes: two squares side by side, each in its half of the vectors, transposed by the same
// shuffles at once, as these shuffle within the halves.
VEMRAK_AVX2 void transpose_16_by_32_bytes(const Lines& source, const Lines& target, int x, int y) {
    __m256i block[16], next[16];
    const uint8_t* from = line_at(source, y) + x;
    for (int i = 0; i < 16; ++i, from += source.step)
        block[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
#pragma GCC unroll 4
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 8; ++i) {
            next[2 * i] = _mm256_unpacklo_epi8(block[i], block[i + 8]);
            next[2 * i + 1] = _mm256_unpackhi_epi8(block[i], block[i + 8]);
        }
        std::copy_n(next, 16, block);
    }
    uint8_t* to = line_at(target, x) + y;
    const ptrdiff_t secondSquare = 16 * target.step;
    for (int i = 0; i < 16; ++i, to += target.step) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(block[i]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + secondSquare), _mm256_extracti128_si256(block[i], 1));
    }
}
#endif

// Squares of 16 at a time, or two side by side where the processor can.
void transpose_byte_squares(const Lines& source, const Lines& target, int column, int row) {
#if defined(VEMRAK_AVX2)
    if (source.length >= 32 && platform::has_avx2())
        return transpose_16_by_32_bytes(source, target, std::min(column, source.length - 32), row);
#endif
    transpose_16_bytes(source, target, std::min(column, source.length - 16), row);
    if (column + 16 < source.length) transpose_16_bytes(source, target, std::min(column + 16, source.length - 16), row);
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
    for (int column = x; column < right; column += 32) {
        for (int row = y; row < bottom; row += 16)
            transpose_byte_squares(source, target, column, std::min(row, source.count - 16));
    }
}

// A band reads its 64 source lines side by side, more streams than the processor foresees: each block of grey pixels
// asks for the start of the one two blocks on along each line, in the next band once past the end of the lines. As
// the blocks follow each other, that brings every cache line of the band.
constexpr int kBlocksAhead = 2;

[[gnu::always_inline]] inline void fetch_block_ahead(const Lines& source, int x, int y) {
    x += kBlocksAhead * kTransposedBand;
    if (x >= source.length) {
        x -= (source.length + kTransposedBand - 1) / kTransposedBand * kTransposedBand;
        y += kTransposedBand;
    }
    for (int row = y; row < std::min(y + kTransposedBand, source.count); ++row)
        platform::prefetch(line_at(source, row) + x);
}

using platform::Bytes16;
using EightLines = std::array<const uint8_t*, 8>;

// Interleaves the bytes, pairs of bytes or quads of bytes of two vectors: from the first halves, or from the second.
template <int kWidth, int kHalf, size_t... kI>
Bytes16 interleaved(Bytes16 a, Bytes16 b, std::index_sequence<kI...>) {
    constexpr auto source = [](int lane) {
        const int unit = lane / kWidth, within = lane % kWidth;
        return (unit / 2 + kHalf * 8 / kWidth) * kWidth + within + (unit % 2) * 16;
    };
    return __builtin_shufflevector(a, b, source(static_cast<int>(kI))...);
}

template <int kWidth, int kHalf>
Bytes16 interleaved(Bytes16 a, Bytes16 b) {
    return interleaved<kWidth, kHalf>(a, b, std::make_index_sequence<16>());
}

// Bytes `offset` up to `offset + 16` of eight lines, read as 16 bytes of each, in groups of eight: group j holds byte j
// of each line, in their order.
std::array<uint8_t, 128> interleave_16_bytes(const EightLines& lines, size_t offset) {
    std::array<Bytes16, 8> rows;
    for (size_t k = 0; k < rows.size(); ++k) rows[k] = platform::load16(lines[k] + offset);
    // Bytes of lines 2p and 2p + 1, from the first half or the second; then of lines 4q to 4q + 3, by quarters.
    Bytes16 pairs[4][2], quads[2][2][2];
    for (size_t p = 0; p < 4; ++p) {
        pairs[p][0] = interleaved<1, 0>(rows[2 * p], rows[2 * p + 1]);
        pairs[p][1] = interleaved<1, 1>(rows[2 * p], rows[2 * p + 1]);
    }
    for (size_t q = 0; q < 2; ++q) {
        for (size_t half = 0; half < 2; ++half) {
            quads[q][half][0] = interleaved<2, 0>(pairs[2 * q][half], pairs[2 * q + 1][half]);
            quads[q][half][1] = interleaved<2, 1>(pairs[2 * q][half], pairs[2 * q + 1][half]);
        }
    }
    // Group j, byte j of all eight lines, lies in vector j / 2.
    std::array<Bytes16, 8> groups;
    for (size_t half = 0; half < 2; ++half) {
        for (size_t quarter = 0; quarter < 2; ++quarter) {
            const size_t first = 4 * half + 2 * quarter;
            groups[first] = interleaved<4, 0>(quads[0][half][quarter], quads[1][half][quarter]);
            groups[first + 1] = interleaved<4, 1>(quads[0][half][quarter], quads[1][half][quarter]);
        }
    }
    std::array<uint8_t, 128> bytes;
    std::memcpy(bytes.data(), groups.data(), bytes.size());
    return bytes;
}

// Pixel x of eight rows of bits, from the byte of each row that holds it, `bytes[k]` of row k: the eight bits of a
// byte, the first row's the most significant. Each bit, moved to bit 0 of its row's byte of a word, is multiplied into
// the top byte, where no two products meet.
uint8_t bits_of(const uint8_t* bytes, int x) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t lowBits = word >> (7 - (x & 7)) & 0x0101010101010101;
    return static_cast<uint8_t>(lowBits * 0x8040201008040201 >> 56);
}

// Byte `offset` of eight rows, in their order.
std::array<uint8_t, 8> bytes_at(const EightLines& rows, int64_t offset) {
    std::array<uint8_t, 8> bytes;
    for (size_t k = 0; k < rows.size(); ++k) bytes[k] = rows[k][offset];
    return bytes;
}

// Column x of eight rows, from the eight bytes that hold it.
template <bool kTwoLevel>
void store_column(uint8_t* column, int y, int x, const uint8_t* bytes) {
    if constexpr (kTwoLevel) {
        column[y / 8] = bits_of(bytes, x);
    } else {
        std::memcpy(column + y, bytes, 8);
    }
}

// Rows y to y + 7 of the samples. The bits of two-level rows are interleaved sixteen bytes at once where they can be
// read: those hold some thirteen samples, while sixteen grey bytes hold one or two.
template <bool kTwoLevel>
void sample_eight_rows(const BarcodeBitmap& bitmap, int step, int y, SampledColumns& sampled) {
    constexpr int kPixelsPerByte = kTwoLevel ? 8 : 1;
    EightLines rows;
    for (size_t k = 0; k < rows.size(); ++k) rows[k] = image_row(bitmap, y + static_cast<int>(k));
    uint8_t* column = sampled.pixels.data();
    int x = 0;
    if constexpr (kTwoLevel) {
        for (int64_t offset = 0; offset + 16 <= packed_row_bytes(bitmap.width, 1); offset += 16) {
            const std::array<uint8_t, 128> groups = interleave_16_bytes(rows, static_cast<size_t>(offset));
            const int end = std::min(static_cast<int>((offset + 16) * kPixelsPerByte), bitmap.width);
            for (; x < end; x += step, column += sampled.stride)
                store_column<kTwoLevel>(column, y, x, groups.data() + 8 * (x / kPixelsPerByte - offset));
        }
    }
    for (; x < bitmap.width; x += step, column += sampled.stride)
        store_column<kTwoLevel>(column, y, x, bytes_at(rows, x / kPixelsPerByte).data());
}

}  // namespace

void transpose(const Lines& source, const Lines& target, int bitsPixel) {
    transpose(source, target, bitsPixel, 0, transposed_bands(source));
}

void transpose(const Lines& source, const Lines& target, int bitsPixel, int firstBand, int endBand) {
    const auto transposeBlock = bitsPixel == 1 ? transpose_bit_block : transpose_byte_block;
    const int end = std::min(endBand * kTransposedBand, source.count);
    for (int y = firstBand * kTransposedBand; y < end; y += kTransposedBand) {
        for (int x = 0; x < source.length; x += kTransposedBand) {
            if (bitsPixel != 1) fetch_block_ahead(source, x, y);
            transposeBlock(source, target, x, y);
        }
    }
}

SampledColumns sample_columns(const BarcodeBitmap& bitmap, int step) {
    SampledColumns sampled = unsampled_columns(bitmap, step);
    sample_rows(bitmap, step, 0, bitmap.height, sampled);
    return sampled;
}

SampledColumns unsampled_columns(const BarcodeBitmap& bitmap, int step) {
    const size_t samples = static_cast<size_t>((bitmap.width + step - 1) / step);
    SampledColumns sampled{.stride = static_cast<size_t>(packed_row_bytes(bitmap.height, bitmap.bitsPixel))};
    sampled.pixels.assign(samples * sampled.stride, 0);
    return sampled;
}

// Eight rows at a time, and then the rows left over one by one.
void sample_rows(const BarcodeBitmap& bitmap, int step, int first, int end, SampledColumns& sampled) {
    const bool isTwoLevel = bitmap.bitsPixel == 1;
    int y = first;
    for (; y + 8 <= end; y += 8) {
        if (isTwoLevel) {
            sample_eight_rows<true>(bitmap, step, y, sampled);
        } else {
            sample_eight_rows<false>(bitmap, step, y, sampled);
        }
    }
    for (; y < end; ++y) {
        const uint8_t* row = image_row(bitmap, y);
        uint8_t* column = sampled.pixels.data();
        for (int x = 0; x < bitmap.width; x += step, column += sampled.stride) {
            if (!isTwoLevel) {
                column[y] = row[x];
            } else if (is_black(row, x)) {
                set_black(column, y);
            }
        }
    }
}

OwnedBitmap columns_of(const BarcodeBitmap& bitmap) {
    OwnedBitmap columns = new_bitmap(bitmap.height, bitmap.width, bitmap.bitsPixel, Fill::kNone);
    transpose(image_rows_of(bitmap), memory_rows_of(columns.bitmap), bitmap.bitsPixel);
    return columns;
}

}  // namespace vemrak
