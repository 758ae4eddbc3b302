#include "readers/linear/code39_char.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/state.h"
#include "readers/linear/code39_common.h"
#include "readers/linear/trace_numbers.h"
#include "readers/linear/wide_elements.h"

namespace vemrak {
namespace {

constexpr int kMostRuns = kCode39Elements + 4;      // of a character with split bars
constexpr int kOneSpeckRuns = kCode39Elements + 2;  // ... and of one that ErrorCorrection mends
constexpr float kMaxCorrectionMiss = 2;             // pixels off the average width
constexpr double kMinCorrectedRatio = 1.8;          // of wide to narrow

int widest_narrow_element(const RankedElements& elements, int wideBars, int wideSpaces) {
    return std::max(elements.bars[wideBars].width, elements.spaces[wideSpaces].width);
}

// The Pattern::wideMask of nine elements, or -1.
int maskBarInfo(const BarcodeState& state, const Run* widths) {
    trace_numbers(state, "\nmaskBarInfo: ", widths, kCode39Elements);
    const RankedElements elements = rank_elements(widths);
    const int wideBars = has_two_wide_bars(elements) ? 2 : 0;
    if (wideBars == 0 && !has_three_wide_spaces(elements)) return -1;

    const int wideSpaces = 3 - wideBars;
    const int maxRatio = state.settings->Code39MaxRatioPcnt;
    const int wideSpace = elements.spaces[wideSpaces - 1].width;
    if (maxRatio != 0 && wideSpace * maxRatio < 100 * widest_narrow_element(elements, wideBars, wideSpaces)) return -1;
    return wide_mask(elements, wideBars, wideSpaces);
}

int match_elements(const BarcodeState& state, const Run* widths) {
    const int mask = maskBarInfo(state, widths);
    VK_TRACE(state, "maskBarInfo returns %X\n", static_cast<unsigned>(mask));
    const auto row = std::ranges::find(kCode39Patterns, mask, &Pattern::wideMask);
    return row == std::end(kCode39Patterns) ? kNoChar : kCode39Characters[row - kCode39Patterns];
}

bool may_be_a_character(const Run* runs, float avgCharWidth) {
    for (int k = 0; k < kCode39Elements; ++k) {
        if (runs[k] > (k % 2 == 0 ? avgCharWidth : avgCharWidth / 2)) return false;
    }
    return sum_runs(runs, kCode39Elements) <= 2 * avgCharWidth;
}

// For a symbol that seems to hold whole characters: whether the next is as wide as those before it were on average.
bool keeps_pitch(const BarcodeState& state, const BarInfo& info) {
    const int runsRead = kCode39Runs * info.charsRead;
    const int next = info.symbolStart + runsRead;
    const bool isLast = info.symbolRuns - runsRead <= kCode39Runs;
    const int runsCompared = isLast ? kCode39Elements : kCode39Runs;
    if (next + runsCompared > info.nRuns) return true;

    int total = 0;
    for (int start = info.symbolStart; start < next; start += kCode39Runs) {
        total += sum_runs(info.runs + start, runsCompared);
    }
    const int average = total / info.charsRead;
    return std::abs(average - sum_runs(info.runs + next, runsCompared)) <=
           average * state.settings->Code39PitchVariation / 100;
}

// By how many pixels `count` runs and the gap before them miss the average character width.
float width_miss(const BarInfo& info, int index, int count) {
    return std::abs(sum_runs(info.runs + index - 1, count + 1) - info.avgCharWidth);
}

// How many runs the character at `index` has: fewer than nine when bars are merged, more when they are split.
int count_char_runs(const BarcodeState& state, const BarInfo& info, int index) {
    if (state.page.bitmap.bitsPixel > 1 || info.charsRead == 0) return kCode39Elements;
    if (info.symbolRuns % kCode39Runs == kCode39Elements && keeps_pitch(state, info)) return kCode39Elements;
    // In the window of a resynchronisation, the first space is all that was left out of the line, and no gap.
    if (index == 1 || info.nRuns - index <= kMostRuns) return kCode39Elements;

    int best = 1;
    for (int count = 3; count <= kMostRuns; count += 2) {
        if (width_miss(info, index, count) < width_miss(info, index, best)) best = count;
    }
    return best;
}

// The nine elements of eleven runs, of which the one narrowest is taken for a speck.
std::optional<std::array<Run, kCode39Elements>> remove_speck(const Run* runs) {
    const std::span window(runs, kOneSpeckRuns);
    const auto narrowest = std::ranges::min_element(window);
    const auto speck = narrowest - window.begin();
    if (speck == 0 || speck == kOneSpeckRuns - 1 || std::ranges::count(window, *narrowest) > 1) return std::nullopt;

    // A gap before the character that is narrower still is the speck itself: the first bar belongs to the one before.
    std::array<Run, kCode39Elements> elements;
    std::copy_n(runs + 2, kCode39Elements, elements.begin());
    if (runs[-1] >= *narrowest) {
        std::copy_n(runs, speck - 1, elements.begin());
        elements[speck - 1] = static_cast<Run>(sum_runs(runs + speck - 1, 3));
    }
    return elements;
}

int correct_error(const BarcodeState& state, const Run* runs) {
    VK_TRACE(state, "Error correct\n");
    const auto elements = remove_speck(runs);
    if (!elements) return kNoChar;
    auto ranked = *elements;
    std::ranges::sort(ranked, std::greater());
    if (ranked[2] < std::lround(kMinCorrectedRatio * ranked[3])) return kNoChar;
    return match_elements(state, elements->data());
}

}  // namespace

int code39_match_split_char(const BarcodeState& state, const BarInfo& info, int index) {
    const size_t count = kCode39Elements + info.adjustment;
    const int value = code39_alt_match(state, {info.runs + index, count});
    return value == kNoChar ? kUnknownChar : kCode39Characters[value];
}

int code39_match_char(BarcodeState& state, BarInfo& barInfo, int index) {
    auto& info = static_cast<Code39BarInfo&>(barInfo);
    VK_TRACE(state, "barInfo->avgCharWidth = %f\n", info.avgCharWidth);
    info.adjustment = 0;
    info.resyncWanted =
        index + kCode39Elements > info.nRuns || !may_be_a_character(info.runs + index, info.avgCharWidth);
    if (info.resyncWanted) return kNoChar;

    const int count = count_char_runs(state, info, index);
    info.adjustment = count - kCode39Elements;
    if (count == kCode39Elements) return match_elements(state, info.runs + index);
    if (count < kCode39Elements) return kNoChar;

    if (state.settings->ErrorCorrection && count == kOneSpeckRuns &&
        width_miss(info, index, count) < kMaxCorrectionMiss) {
        const int corrected = correct_error(state, info.runs + index);
        if (corrected != kNoChar) return corrected;
    }
    // The stop character must be known at once; other split characters wait until the symbol has proved to be one.
    const bool reachesEnd = index + count - info.symbolStart >= info.symbolRuns;
    return reachesEnd ? code39_match_split_char(state, info, index) : kNoChar;
}

}  // namespace vemrak
