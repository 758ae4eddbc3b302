/*
 * Smooths, cleans and measures bitmaps. The smoothing filter writes to a separate bitmap:
 * median_filter_border creates it with its outer rows set to paper, and median_filter_rows then
 * fills a range of the inner rows, picking a bitwise vote for 1-bit images and a 3 x 3 mean for
 * others. Inversion and noise reduction change the caller's bitmap in place, the latter by
 * treating rows or columns as lines and erasing short runs. The blank page test just reads,
 * judging the spread of a histogram.
 */
#include "engine/filters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

#include "engine/bit_rows.h"
#include "engine/transposition.h"

namespace vemrak {
namespace {

void invert_bytes(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(~byte);
}

// The mean of each 3 x 3 square, from the sums of its columns of three, which `columns` holds for the row.
void mean_filter_row(const BarcodeBitmap& bitmap, int y, std::span<uint16_t> columns, uint8_t* __restrict target) {
    const uint8_t *below = memory_row(bitmap, y - 1), *row = memory_row(bitmap, y), *above = memory_row(bitmap, y + 1);
    const int width = bitmap.width;
    uint16_t* __restrict sums = columns.data();
    // Nine bytes add up to at most 2295, so 16 bits hold both the column sums and their total.
    for (int x = 0; x < width; ++x) sums[x] = static_cast<uint16_t>(below[x] + row[x] + above[x]);
    for (int x = 1; x <= width - 2; ++x) {
        target[x] = static_cast<uint8_t>(static_cast<uint16_t>(sums[x - 1] + sums[x] + sums[x + 1]) / 9);
    }
    target[0] = target[width - 1] = paper_byte(8);
}

// 64 small numbers side by side: plane i holds bit i of each.
struct TwoPlanes {
    uint64_t ones = 0, twos = 0;
};

// A full adder on 64 lanes at once: `ones` is the parity of the three bits, `twos` is set where
// two or more of them are set.
TwoPlanes add_three(uint64_t a, uint64_t b, uint64_t c) {
    return {a ^ b ^ c, (a & b) | (c & (a ^ b))};
}

// For each pixel of `here`, the sum of it and its two neighbours.
TwoPlanes add_neighbours(uint64_t before, uint64_t here, uint64_t after) {
    // The leftmost pixel sits in the top bit, so a right shift brings in the left neighbour, and
    // the words on either side supply the pixel missing at each end.
    return add_three(here >> 1 | before << 63, here, here << 1 | after >> 63);
}

// Compares from the lowest bit up, so that a higher bit overrules the verdict of those below it.
// With limit 5 (0101), a sum of 6 (0110) gives 0, 1, 1, 1 and passes; a sum of 4 (0100) gives 0,
// 0, 0, 0 and fails.
uint64_t at_least(const std::array<uint64_t, 4>& planes, int limit) {
    uint64_t result = kAllPixels;
    for (int i = 0; i < 4; ++i) result = (limit >> i & 1) ? planes[i] & result : planes[i] | result;
    return result;
}

void majority_filter_row(const BarcodeBitmap& bitmap, int y, int bias, uint8_t* target) {
    const auto columnSums = [&](int x) {
        // Past the end of the row the neighbours count as zero, and nothing is loaded there.
        if (x >= bitmap.width) return TwoPlanes{};
        const auto pixels = [&](int row) { return load_pixels(memory_row(bitmap, row), x, bitmap.width); };
        return add_three(pixels(y - 1), pixels(y), pixels(y + 1));
    };
    TwoPlanes before, here = columnSums(0);
    for (int x = 0; x < bitmap.width; x += 64) {
        const TwoPlanes after = columnSums(x + 64);
        const TwoPlanes low = add_neighbours(before.ones, here.ones, after.ones);
        const TwoPlanes high = add_neighbours(before.twos, here.twos, after.twos);
        // `high` counts in twos, so its planes weigh 2 and 4. For nine set pixels both sums are 3:
        // the carry is set, and the planes read 1, 0, 0, 1, which is 9.
        const uint64_t carry = low.twos & high.ones;
        const std::array sums{low.ones, low.twos ^ high.ones, high.twos ^ carry, high.twos & carry};
        // A bias of 5 is a plain majority of the nine; 0 sets every inner pixel and 10 sets none.
        // The mask leaves out the row's last pixel, which has no right neighbour.
        store_pixels(target, x, bitmap.width,
                     at_least(sums, std::clamp(bias, 0, 10)) & first_pixels(bitmap.width - 1 - x));
        before = here;
        here = after;
    }
    set_white(target, 0);
}

// A run that reaches the end of the line is kept.
void clear_short_runs(uint8_t* line, int length, int shortest) {
    int start = -1;
    for_each_edge(line, 0, length, [&](int x) {
        if (start < 0) {
            start = x;
            return;
        }
        // With `shortest` 3, a run from 10 to 12 is erased and one from 10 to 13 stays. A value of
        // 1 or less erases nothing.
        if (x - start < shortest) {
            for (int i = start; i < x; ++i) set_white(line, i);
        }
        start = -1;
    });
}

void clean_lines(const BarcodeSettings& settings, const Lines& lines) {
    for (int i = 0; i < lines.count; ++i) {
        const std::span line(line_at(lines, i), static_cast<size_t>(packed_row_bytes(lines.length, 1)));
        // Inverted, short white gaps are erased as if they were black runs. This has to come
        // first: with a limit of 3, black 2, white 1, black 2 becomes one run of 5 and survives,
        // whereas the other order would erase both halves.
        if (settings.Despeckle) {
            invert_bytes(line);
            clear_short_runs(line.data(), lines.length, settings.NoiseReduction);
            invert_bytes(line);
        }
        clear_short_runs(line.data(), lines.length, settings.NoiseReduction);
    }
}

// How often each value occurs inside the margin; the pixels of a 1-bit page count as 0 and 255.
std::array<int64_t, 256> histogram_inside(const BarcodeBitmap& bitmap, int margin) {
    const int pixelsPerByte = 8 / bitmap.bitsPixel;
    // On a 1-bit page the side margins are rounded down to whole bytes: margin 10 at width 100
    // counts bytes 1 to 10, that is pixels 8 to 87. The margin at the top and bottom is exact.
    const int first = margin / pixelsPerByte, end = bitmap.width / pixelsPerByte - first;
    std::array<int64_t, 256> bytes{};
    for (int y = margin; y < bitmap.height - margin; ++y) {
        const uint8_t* row = memory_row(bitmap, y);
        for (int i = first; i < end; ++i) ++bytes[row[i]];
    }
    if (bitmap.bitsPixel == 8) return bytes;
    std::array<int64_t, 256> pixels{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        pixels[255] += bytes[byte] * std::popcount(byte);
        pixels[0] += bytes[byte] * (8 - std::popcount(byte));
    }
    return pixels;
}

}  // namespace

void invert(const BarcodeBitmap& bitmap) {
    invert_bytes({bitmap.bits, byte_size(bitmap)});
}

OwnedBitmap median_filter(const BarcodeBitmap& bitmap, int bias) {
    OwnedBitmap filtered = median_filter_border(bitmap);
    median_filter_rows(bitmap, bias, 1, bitmap.height - 1, filtered.bitmap);
    return filtered;
}

OwnedBitmap median_filter_border(const BarcodeBitmap& bitmap) {
    // Zero is paper in a 1-bit image, and each row filter makes the first and last pixel of its row paper.
    OwnedBitmap filtered = new_bitmap(bitmap.width, bitmap.height, bitmap.bitsPixel, Fill::kZero);
    const auto rowBytes = packed_row_bytes(bitmap.width, bitmap.bitsPixel);
    for (const int y : {0, bitmap.height - 1}) {
        if (y >= 0) std::fill_n(memory_row(filtered.bitmap, y), rowBytes, paper_byte(bitmap.bitsPixel));
    }
    return filtered;
}

// Rows outside the inner range are skipped, as they lack a neighbour above or below. `filtered`
// must not share memory with `bitmap`, because the next row still reads the unfiltered one. `bias`
// has no effect on the mean.
void median_filter_rows(const BarcodeBitmap& bitmap, int bias, int first, int end, const BarcodeBitmap& filtered) {
    std::vector<uint16_t> columns(bitmap.bitsPixel == 1 ? 0 : static_cast<size_t>(bitmap.width));
    for (int y = std::max(first, 1); y < std::min(end, bitmap.height - 1); ++y) {
        uint8_t* target = memory_row(filtered, y);
        if (bitmap.bitsPixel == 1) {
            majority_filter_row(bitmap, y, bias, target);
        } else {
            mean_filter_row(bitmap, y, columns, target);
        }
    }
}

void reduce_noise(const BarcodeSettings& settings, const BarcodeBitmap& bitmap, PassKind pass) {
    if (pass == kVerticalPass) return clean_lines(settings, memory_rows_of(bitmap));
    // For other passes the columns are laid out as rows, cleaned there and turned back into the
    // caller's bitmap.
    const OwnedBitmap columns = columns_of(bitmap);
    clean_lines(settings, memory_rows_of(columns.bitmap));
    transpose(memory_rows_of(columns.bitmap), image_rows_of(bitmap), 1);
}

bool _vk_test_blank_page(const BarcodeSettings& settings, const BarcodeBitmap& bitmap) {
    const std::array<int64_t, 256> histogram = histogram_inside(bitmap, std::max<int>(settings.BlankPageMargin, 0));
    int64_t count = 0, sum = 0, squares = 0;
    for (int value = 0; value < 256; ++value) {
        count += histogram[value];
        sum += histogram[value] * value;
    }
    // A margin that swallows the whole page leaves no pixels, which counts as not blank and avoids
    // dividing by zero.
    if (count == 0) return false;
    const int64_t mean = sum / count;
    for (int value = 0; value < 256; ++value) squares += histogram[value] * (value - mean) * (value - mean);
    // On a 1-bit page with 1% of its pixels differing from the rest, the deviation is about 25.4,
    // so the page is blank if the setting is above that.
    return std::sqrt(static_cast<double>(squares) / static_cast<double>(count)) < settings.BlankPageStandardDeviation;
}

}  // namespace vemrak
