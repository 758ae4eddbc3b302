/*
 * Turns pages of 4 to 32 bits a pixel into level counts, a threshold, a 1-bit copy or an 8-bit
 * grey copy. Sampled rows are counted in lanes, the lanes are summed into a histogram, and the
 * histogram yields the threshold that binarise takes. All of these read pixels through level_at,
 * so counts, threshold and bitmap must belong to the same depth. Settings are only read, and each
 * copy is a new bitmap.
 */
#include "engine/grey_levels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "engine/bit_rows.h"
#include "engine/preparation.h"
#include "engine/state.h"
#include "platform/simd.h"

namespace vemrak {
namespace {

constexpr int kSampleStep = 10;

using ByteTable = std::array<uint8_t, 256>;

template <int kBits>
int level_at(const uint8_t* row, int x) {
    // The left pixel of a pair is in the high half of its byte.
    if constexpr (kBits == 4) {
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    } else if constexpr (kBits == 8) {
        return row[x];
    } else if constexpr (kBits == 16) {
        const int pixel = row[2 * x] | row[2 * x + 1] << 8;  // five bits for each colour
        // The sum is at most 3 * 31 = 93, so that the division by 6 gives levels 0 to 15.
        return ((pixel & 0x1F) + (pixel >> 5 & 0x1F) + (pixel >> 10 & 0x1F)) / 6;
    } else {
        const uint8_t* pixel = row + x * (kBits / 8);
        // At most 765, which leaves the top two of the 768 levels empty. The fourth byte of a
        // 32-bit pixel is ignored.
        return pixel[0] + pixel[1] + pixel[2];
    }
}

// Calls `work` with the depth as a template argument, so that its loops are compiled for each.
template <typename Work>
void with_depth(int bitsPixel, Work work) {
    switch (bitsPixel) {
        case 4:
            return work.template operator()<4>();
        case 8:
            return work.template operator()<8>();
        case 16:
            return work.template operator()<16>();
        case 24:
            return work.template operator()<24>();
        default:
            // Any other depth is read as 32 bits, so 1-bit bitmaps have to be handled before this
            // call, as vemrakReduceColorsGray does.
            return work.template operator()<32>();
    }
}

}  // namespace

LevelLanes level_lanes(int bitsPixel) {
    return {.counts = std::vector<std::array<uint32_t, kLevelLanes>>(static_cast<size_t>(level_count(bitsPixel)))};
}

// Every tenth row in full, and every tenth pixel of the others.
void add_sampled_levels(const BarcodeBitmap& bitmap, int first, int end, LevelLanes& lanes) {
    auto& counts = lanes.counts;
    with_depth(bitmap.bitsPixel, [&]<int kBits>() {
        const int width = bitmap.width;
        for (int y = first; y < end; ++y) {
            const uint8_t* row = memory_row(bitmap, y);
            // The row number is that of the whole page, not relative to `first`, so parts counted
            // separately sample the same pixels as one pass. A page of 100 x 100 gives 10 * 100 +
            // 90 * 10 = 1900 samples.
            const int step = y % kSampleStep == 0 ? 1 : kSampleStep;
            int x = 0;
            // Runs only while the last lane is still inside the row. At width 100 and step 10 it
            // takes x = 0 to 70, and the loop below adds 80 and 90 to lane 0.
            for (; x + (kLevelLanes - 1) * step < width; x += kLevelLanes * step) {
                for (int lane = 0; lane < kLevelLanes; ++lane) ++counts[level_at<kBits>(row, x + lane * step)][lane];
            }
            for (; x < width; x += step) ++counts[level_at<kBits>(row, x)][0];
        }
    });
}

std::vector<int64_t> histogram_of(const LevelLanes& lanes) {
    std::vector<int64_t> histogram;
    histogram.reserve(lanes.counts.size());
    // Summed in 64 bits, as four 32-bit lanes together can exceed 32.
    for (const auto& lane : lanes.counts) histogram.push_back(std::accumulate(lane.begin(), lane.end(), int64_t{0}));
    return histogram;
}

std::vector<int64_t> sample_levels(const BarcodeBitmap& bitmap, int first, int end) {
    LevelLanes lanes = level_lanes(bitmap.bitsPixel);
    add_sampled_levels(bitmap, first, end, lanes);
    return histogram_of(lanes);
}

namespace {

// The levels that occur, from the first to the last one whose count is above `floor`.
std::vector<int> levels_in_use(const std::vector<int64_t>& histogram, int64_t floor) {
    int low = 0, high = static_cast<int>(histogram.size()) - 1;
    while (low <= high && histogram[low] <= floor) ++low;
    while (low <= high && histogram[high] <= floor) --high;
    std::vector<int> levels;
    for (int level = low; level <= high; ++level) {
        // The floor trims the two ends only; between them one pixel is enough. With floor 5,
        // counts 3, 9, 1, 0, 7, 5 give levels 1, 2 and 4.
        if (histogram[level] > 0) levels.push_back(level);
    }
    return levels;
}

// The pixels from `x` on whose level is below `limit`, as a word of a 1-bit row.
template <int kBits>
uint64_t pixels_below(const uint8_t* row, int x, int count, int limit) {
    // A limit of 256, from threshold 255 with brightIsBlack, does not fit a byte and takes the
    // loop below.
    if (kBits == 8 && limit >= 0 && limit <= 255) {
        return mirrored_bits(platform::mask_below(row + x, count, static_cast<uint8_t>(limit)));
    }
    uint64_t word = 0;
    // Pixel x goes to the top bit; bits past `count` stay 0.
    for (int i = 0; i < count; ++i) word |= uint64_t{level_at<kBits>(row, x + i) < limit} << (63 - i);
    return word;
}

// What becomes of each value of a colour that is raised by `offset` and then stretched by `contrast`.
ByteTable tone_table(int contrast, int32_t offset) {
    // 1 at contrast 0, and 0 at -255, where every value becomes 128. The divisor is zero at 259,
    // which the range check in contrast_of rules out.
    const float factor = static_cast<float>((contrast + 255) * 259) / static_cast<float>((259 - contrast) * 255);
    ByteTable table;
    for (int value = 0; value < 256; ++value) {
        // Added in 64 bits because the offset may be any 32-bit value, and clamped before the
        // stretch. At contrast 100 the factor is about 2.27, so 150 becomes 22 * 2.27 + 128, cut
        // to 177.
        auto tone = static_cast<int>(std::clamp<int64_t>(int64_t{value} + offset, 0, 255));
        if (contrast != 0) tone = static_cast<int>(static_cast<float>(tone - 128) * factor + 128);
        table[value] = static_cast<uint8_t>(std::clamp(tone, 0, 255));
    }
    return table;
}

template <typename GreyAt>
OwnedBitmap grey_copy(const BarcodeBitmap& bitmap, GreyAt greyAt) {
    OwnedBitmap copy = new_bitmap(bitmap.width, bitmap.height, 8, Fill::kNone);
    const int width = bitmap.width;
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* __restrict source = memory_row(bitmap, y);
        uint8_t* __restrict target = memory_row(copy.bitmap, y);
        for (int x = 0; x < width; ++x) target[x] = static_cast<uint8_t>(greyAt(source, x));
    }
    return copy;
}

template <int kBits>
OwnedBitmap grey_copy_of_colours(const BarcodeState& state, const BarcodeBitmap& bitmap) {
    const BarcodeSettings& settings = *state.settings;
    const int contrast = contrast_of(state);
    // With no contrast and no offsets the tables would change nothing, so the plain mean gives the
    // same grey.
    if (!contrast && !settings.RedChannel && !settings.GreenChannel && !settings.BlueChannel) {
        return grey_copy(bitmap,
                         [](const uint8_t* row, int x) { return static_cast<uint16_t>(level_at<kBits>(row, x)) / 3; });
    }
    const ByteTable first = tone_table(contrast, settings.RedChannel);
    const ByteTable second = tone_table(contrast, settings.GreenChannel);
    const ByteTable third = tone_table(contrast, settings.BlueChannel);
    return grey_copy(bitmap, [&](const uint8_t* row, int x) {
        const uint8_t* pixel = row + x * (kBits / 8);
        return (first[pixel[0]] + second[pixel[1]] + third[pixel[2]]) / 3;
    });
}

}  // namespace

int level_count(int bitsPixel) {
    return bitsPixel == 8 ? 256 : bitsPixel >= 24 ? 768 : 16;
}

int contrast_of(const BarcodeState& state) {
    const int32_t contrast = state.settings->Contrast;
    return contrast >= -255 && contrast <= 255 ? contrast : 0;
}

bool has_mid_tones(const BarcodeState& state, const BarcodeBitmap& bitmap) {
    if (bitmap.bitsPixel == 4) return true;
    const auto low = static_cast<uint8_t>(state.settings->MinThresholdDiff);
    const auto high = static_cast<uint8_t>(256 - low);
    // Bytes are counted, not pixels, so each colour counts by itself. Below 100 bytes `needed` is
    // 0 and the answer is true.
    const size_t size = byte_size(bitmap), needed = size / 100;
    constexpr size_t kBlock = 240;  // a byte can count that far
    size_t count = 0;
    for (size_t start = 0; start < size && count < needed; start += kBlock) {
        uint8_t inBlock = 0;
        const size_t end = std::min(start + kBlock, size);
        for (size_t i = start; i < end; ++i) inBlock += (bitmap.bits[i] > low) & (bitmap.bits[i] < high);
        count += inBlock;
    }
    return count >= needed;
}

int automatic_threshold(const BarcodeState& state, const BarcodeBitmap& bitmap) {
    return automatic_threshold(state, bitmap, sample_levels(bitmap, 0, bitmap.height));
}

int automatic_threshold(const BarcodeState& state, const BarcodeBitmap& bitmap,
                        const std::vector<int64_t>& levelCounts) {
    const int bins = level_count(bitmap.bitsPixel), middle = bins / 2;
    // For 1000 x 1000 pixels at 8 bits: 1000000 / 256 / 20 = 195.
    const int64_t floor = int64_t{bitmap.width} * bitmap.height / bins / 20;
    const std::vector<int> levels = levels_in_use(levelCounts, floor);
    const auto farApart = [&](int a, int b) { return b - a >= middle; };
    // A gap of half the scale between neighbouring levels splits the page into dark and light:
    // levels 10 and 200 of 256 give 128.
    if (levels.empty() || std::ranges::adjacent_find(levels, farApart) != levels.end()) return middle;

    // The median of the distinct levels, however often each occurs: 40, 60, 90, 200 give 90. Two
    // levels give their mean, and one gives itself.
    const int threshold = levels.size() >= 3 ? levels[levels.size() / 2] : (levels.front() + levels.back()) / 2;
    const int margin = state.settings->EdgeThreshold;
    const bool atAnEnd = threshold == 0 || threshold == bins - 1 || threshold < margin || bins - threshold < margin;
    return atAnEnd ? middle : threshold;
}

OwnedBitmap binarise(const BarcodeBitmap& bitmap, int threshold, bool brightIsBlack) {
    OwnedBitmap copy = new_bitmap(bitmap.width, bitmap.height, 1, Fill::kNone);
    // A pixel equal to the threshold is white either way: with threshold 128 and brightIsBlack,
    // the limit is 129 and black starts there.
    const int limit = brightIsBlack ? threshold + 1 : threshold;
    with_depth(bitmap.bitsPixel, [&]<int kBits>() {
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; x += 64) {
                const int count = std::min(64, bitmap.width - x);
                const uint64_t below = pixels_below<kBits>(memory_row(bitmap, y), x, count, limit);
                // The inversion also sets the bits past the last pixel of a short word, which the
                // mask clears again.
                const uint64_t black = brightIsBlack ? ~below & first_pixels(count) : below;
                store_pixels(memory_row(copy.bitmap, y), x, bitmap.width, black);
            }
        }
    });
    return copy;
}

OwnedBitmap vemrakReduceColorsGray(const BarcodeState& state, const BarcodeBitmap& bitmap, uint16_t photometric) {
    if (bitmap.bitsPixel == 1) {
        // Only 1-bit pages use `photometric`: unless it is 0, pixels for which is_black holds
        // become 255 and the others 0.
        const bool setIsWhite = photometric != 0;
        return grey_copy(bitmap, [=](const uint8_t* row, int x) { return is_black(row, x) == setIsWhite ? 255 : 0; });
    }
    OwnedBitmap copy;
    with_depth(bitmap.bitsPixel, [&]<int kBits>() {
        if constexpr (kBits >= 24) {
            copy = grey_copy_of_colours<kBits>(state, bitmap);
        } else {
            const ByteTable tones = tone_table(contrast_of(state), 0);
            // Sixteen levels spread over the byte range in steps of 16, so the brightest enters
            // the table as 240. The channel offsets are not applied at these depths.
            constexpr int kScale = kBits == 8 ? 1 : 16;
            copy =
                grey_copy(bitmap, [&](const uint8_t* row, int x) { return tones[level_at<kBits>(row, x) * kScale]; });
        }
    });
    return copy;
}

}  // namespace vemrak
