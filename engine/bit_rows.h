#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// Rows of a 1-bit image, 64 pixels at a time. The leftmost pixel of a word is its most significant bit.
namespace vemrak {

constexpr uint64_t kAllPixels = ~uint64_t{0};

constexpr uint64_t big_endian(uint64_t word) {
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

// The bits of a word in the opposite order: a mask of 64 pixels by lanes, lowest first, as pixels of a row.
constexpr uint64_t mirrored_bits(uint64_t word) {
    word = (word & 0x5555555555555555) << 1 | (word >> 1 & 0x5555555555555555);
    word = (word & 0x3333333333333333) << 2 | (word >> 2 & 0x3333333333333333);
    word = (word & 0x0F0F0F0F0F0F0F0F) << 4 | (word >> 4 & 0x0F0F0F0F0F0F0F0F);
    return __builtin_bswap64(word);
}

// A mask of the first `count` pixels of a word.
constexpr uint64_t first_pixels(int count) {
    return count >= 64 ? kAllPixels : ~(kAllPixels >> count);
}

// The 64 pixels from `x`, a multiple of 8 below `width`. Those from `width` on are white, and their bytes are not read.
inline uint64_t load_pixels(const uint8_t* row, int x, int width) {
    uint64_t word = 0;
    if (width - x >= 64) {
        std::memcpy(&word, row + x / 8, sizeof word);
        return big_endian(word);
    }
    for (int i = 0; i < width - x; i += 8) word |= uint64_t{row[(x + i) / 8]} << (56 - i);
    return word & first_pixels(width - x);
}

inline void store_pixels(uint8_t* row, int x, int width, uint64_t word) {
    if (width - x >= 64) {
        word = big_endian(word);
        std::memcpy(row + x / 8, &word, sizeof word);
        return;
    }
    for (int i = 0; i < width - x; i += 8) row[(x + i) / 8] = static_cast<uint8_t>(word >> (56 - i));
}

inline bool is_black(const uint8_t* row, int x) {
    return row[x >> 3] & (0x80 >> (x & 7));
}
inline void set_black(uint8_t* row, int x) {
    row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}
inline void set_white(uint8_t* row, int x) {
    row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
}

// Calls `visit` with each position in `start` to `end` whose pixel differs from the one before it. The pixel before
// `start` counts as white.
template <typename Visit>
inline void for_each_edge(const uint8_t* row, int start, int end, Visit visit) {
    uint64_t previous = 0;
    uint64_t wanted = kAllPixels >> (start & 7);
    for (int x = start & ~7; x < end; x += 64, wanted = kAllPixels) {
        const uint64_t word = load_pixels(row, x, end) & wanted;
        uint64_t edges = (word ^ (word >> 1 | previous << 63)) & first_pixels(end - x);
        previous = word;
        while (edges) {
            const int bit = static_cast<int>(std::bit_width(edges)) - 1;
            visit(x + 63 - bit);
            edges ^= uint64_t{1} << bit;
        }
    }
}

}  // namespace vemrak
