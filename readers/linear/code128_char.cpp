/*
 * Reads one Code 128 character from the runs at an index, with two decoders in turn. The first
 * works on sums of adjacent widths, which ink spread leaves alone, and takes the character's own
 * width as its pitch; the second compares single widths with the module size of the record and
 * serves where the first finds nothing or is switched off. Both return a value and leave an
 * alternative in the record, which also carries the previous character's value, last width and
 * total width into the next read.
 */
#include "readers/linear/code128_char.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/state.h"
#include "readers/linear/code128_start.h"
#include "readers/linear/code128_values.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

// The six elements of a character and the bar after them, which belongs to the stop character only.
constexpr int kRunsUsed = kCode128Elements + 1;
using Widths = std::array<int, kRunsUsed>;

constexpr int kMinEdgeModules = 2, kMaxEdgeModules = 7;
constexpr double kBarTolerance = 1.75;  // modules, for the three bars together

// The highest column of the score table in best_by_ratio, which the pattern widths index directly.
constexpr int kMaxElementModules = 4;
constexpr int kMinCharModules = 8, kMaxCharModules = 14;
constexpr double kMaxExcessScore = 3.5;  // above the 1 that each element scores at best
constexpr double kScoreMargin = 0.000001;
constexpr double kNoScore = std::numeric_limits<double>::infinity();
constexpr double kMinUnitToAdjust = 3;
constexpr int kLastDigitPair = 99;

// Both ends belong to the range.
struct ValueRange {
    int first, last;
};

ValueRange values_to_try(const Code128BarInfo& info) {
    return info.firstChar ? ValueRange{kCode128StartA, kCode128StartC} : ValueRange{0, kCode128Stop};
}

// Leaves out the seventh run, which is the next character's first bar unless this is the stop.
int char_pixels(const Widths& widths) {
    return std::accumulate(widths.begin(), widths.end() - 1, 0);
}

// Spaces lose what bars gain, so the character's total and each sum of two neighbours stay the
// same. Widths can drop to zero or below, which the ratio decoder has to turn away.
Widths with_bars_widened(Widths widths, int pixels) {
    for (int k = 0; k < kRunsUsed; ++k) widths[k] += k % 2 == 0 ? pixels : -pixels;
    return widths;
}

// An edge here is one bar plus one space. With a pixel of spread, 20 + 10 becomes 21 + 9, and the
// sum is still 30.
struct Edges {
    // Entry k covers elements k - 1 and k; the first reaches back into the previous character, if there is one.
    std::array<int, kCode128Elements> modules{};
    // The pitches between which all edges keep these sizes.
    int lowestPitch = 0;
    int highestPitch = std::numeric_limits<int>::max();
};

bool measure_edges(const BarcodeState& state, const Code128BarInfo& info, const Widths& widths, int pitch,
                   Edges& edges) {
    std::array<int, kCode128Elements> scaled{};  // in tenths of a module, times the pitch
    // Without a previous value entry 0 stays 0, and has_edges does not look at it.
    for (int k = info.lastValue == kNoChar ? 1 : 0; k < kCode128Elements; ++k) {
        scaled[k] = ((k == 0 ? info.lastElementWidth : widths[k - 1]) + widths[k]) * kCode128Modules * 10;
        // Rounds to the nearest module. With a pitch of 110 and a sum of 30, scaled is 3300 and
        // (3300 + 550) / 1100 gives 3. A pitch of zero gives 0 modules and so fails the range test
        // instead of dividing.
        const int modules = pitch > 0 ? (scaled[k] + 5 * pitch) / (10 * pitch) : 0;
        if (modules < kMinEdgeModules || modules > kMaxEdgeModules) return false;
        edges.modules[k] = modules;
        // In the same example the bounds are 3300 / 35 = 94 and 3300 / 25 = 132. At 94 the sum
        // already rounds to 4, so reading again at the lowest pitch tries the neighbouring size.
        edges.lowestPitch = std::max(edges.lowestPitch, scaled[k] / (10 * modules + 5));
        edges.highestPitch = std::min(edges.highestPitch, scaled[k] / (10 * modules - 5));
    }
    VK_TRACE(state, "p = %d\nbounds = %d to %d\n", pitch, (10 * kMinEdgeModules - 5) * pitch,
             (10 * kMaxEdgeModules + 5) * pitch);
    trace_numbers(state, "e = ", scaled.data(), kCode128Elements);
    trace_numbers(state, "E = ", edges.modules.data(), kCode128Elements);
    VK_TRACE(state, "lowp = %d, highp = %d\n", edges.lowestPitch, edges.highestPitch);
    return true;
}

bool has_edges(const Pattern& pattern, const Edges& edges, const Code128BarInfo& info, bool lenient) {
    // The lenient setting ignores both edges that touch a neighbour's side: the one with the last
    // space and the one with the previous character.
    const int lastEdge = lenient ? kCode128Elements - 2 : kCode128Elements - 1;
    for (int k = 1; k <= lastEdge; ++k) {
        if (pattern.modules[k - 1] + pattern.modules[k] != edges.modules[k]) return false;
    }
    if (lenient || info.lastValue == kNoChar) return true;
    return kCode128Patterns[info.lastValue].modules[kCode128Elements - 1] + pattern.modules[0] == edges.modules[0];
}

int code128_edge_bounds(const BarcodeState& state, Code128BarInfo& info, const Widths& widths, int pitch,
                        Edges& edges) {
    edges = {};
    if (!measure_edges(state, info, widths, pitch, edges)) {
        // The ratio decoder may still find a value afterwards, and the flag then stays set.
        info.resyncWanted = true;
        return kNoChar;
    }
    // A module more on every bar and one less on every space leaves the edges within a character
    // unchanged, but moves this total by three. The total therefore has to confirm the match.
    const double barModules = static_cast<double>(widths[0] + widths[2] + widths[4]) * kCode128Modules / pitch;
    const auto [first, last] = values_to_try(info);
    for (int value = first; value <= last; ++value) {
        const Pattern& pattern = kCode128Patterns[value];
        if (!has_edges(pattern, edges, info, state.settings->Code128Lenient)) continue;
        return std::abs(barModules - pattern.barModules) < kBarTolerance ? value : kNoChar;
    }
    return kNoChar;
}

struct Scored {
    int value = kNoChar;
    double score = kNoScore;
};

// An element scores the ratio of its measured to its nominal width, or the inverse if that is larger.
Scored best_by_ratio(const Code128BarInfo& info, const Widths& widths) {
    std::array<std::array<double, kMaxElementModules + 1>, kRunsUsed> elementScore;
    for (int k = 0; k < kRunsUsed; ++k) {
        const double measured = widths[k] / info.unit;
        // Column 0 stands for no final bar. Its neutral 1 gives every value seven terms, so that
        // the stop, which has a final bar, competes on equal terms.
        elementScore[k][0] = 1;
        for (int modules = 1; modules <= kMaxElementModules; ++modules) {
            // A final bar narrowed to nothing rules out the stop alone, as the other values use
            // column 0.
            elementScore[k][modules] = widths[k] > 0 ? std::max(modules / measured, measured / modules) : kNoScore;
        }
    }

    Scored best;
    const auto [first, last] = values_to_try(info);
    for (int value = first; value <= last; ++value) {
        // No element scores below 1, so a limit on the total also limits every partial sum.
        double score = elementScore.back()[value == kCode128Stop ? kCode128FinalBarModules : 0];
        for (int k = 0; k < kCode128Elements; ++k) score += elementScore[k][kCode128Patterns[value].modules[k]];
        // A perfect match totals 7, and anything above 10.5 is refused. The margin keeps rounding
        // noise from deciding a tie, which goes to the lower value.
        if (score <= kRunsUsed + kMaxExcessScore && score < best.score - kScoreMargin) best = {value, score};
    }
    return best;
}

// The pixel by which bars may have shrunk (+1) or spread (-1); where nothing tells which, rows take turns.
int second_reading_offset(const Widths& widths, int row) {
    const bool thinBar = widths[0] == 1 || widths[2] == 1 || widths[4] == 1;
    const bool thinSpace = widths[1] == 1 || widths[3] == 1 || widths[5] == 1;
    // Thin elements of both colours give 0, and the caller then makes no second reading. Otherwise
    // the colour that loses a pixel has at least two, so none of the six elements vanishes.
    if (thinBar || thinSpace) return thinBar - thinSpace;
    return row % 2 == 0 ? -1 : +1;
}

struct RatioReading {
    int value = kNoChar;
    int alternative = kNoChar;
};

RatioReading code128_adjust_widths(const BarcodeState& state, const Code128BarInfo& info, Widths widths) {
    VK_TRACE(state, "adjust = %d\n", info.adjustMode);
    if (info.adjustMode && info.unit > kMinUnitToAdjust && !info.firstChar) {
        // Makes up a short character in its last space only: with an average of 110 and 104 pixels
        // measured, it gains 6. A long character is left as it is.
        widths[kCode128Elements - 1] += std::max(0, static_cast<int>(info.avgCharWidth) - char_pixels(widths));
    }
    const double modules = char_pixels(widths) / info.unit;
    if (std::ranges::min(widths) <= 0 || modules < kMinCharModules || modules > kMaxCharModules) return {};
    VK_TRACE(state, "unit = %.2f, ", info.unit);
    trace_numbers(state, "runs = ", widths.data(), kCode128Elements);
    VK_TRACE(state, "Length is %d, Index is %d\n", info.nRuns, info.index);

    const Scored direct = best_by_ratio(info, widths);
    const int offset = second_reading_offset(widths, info.rhsRow);
    const Scored second = offset == 0 ? Scored{} : best_by_ratio(info, with_bars_widened(widths, offset));
    const int overall = second.score < direct.score - kScoreMargin ? second.value : direct.value;
    // The direct reading stays the value even where the second scores better, which then shows
    // only in the alternative. The second becomes the value if the direct one found nothing.
    return {.value = direct.value != kNoChar ? direct.value : overall, .alternative = overall};
}

// The edge decoder's value, with an alternative: what a slightly different pitch gives, else the ratio decoder's.
int read_by_edges(const BarcodeState& state, Code128BarInfo& info, const Widths& widths) {
    trace_numbers(state, "Applying new algorithm to runs = ", widths.data(), kCode128Elements);
    Edges edges, unused;
    const int value = code128_edge_bounds(state, info, widths, info.charWidth, edges);
    if (value == kNoChar) return kNoChar;

    const int atLowest = code128_edge_bounds(state, info, widths, edges.lowestPitch, unused);
    const int atHighest = code128_edge_bounds(state, info, widths, edges.highestPitch, unused);
    VK_TRACE(state, "ch1 = %d, ch2 = %d, ch3 = %d\n", value, atLowest, atHighest);
    // Exactly one of the two pitches must disagree, and both must give a character; otherwise the
    // pitch offers no clear alternative.
    if (atLowest != kNoChar && atHighest != kNoChar && (atLowest != value) != (atHighest != value)) {
        info.altChar = atLowest != value ? atLowest : atHighest;
    } else {
        // Values above 99 are no digit pairs in Code Set C but function, start and stop
        // characters; they stand as their own alternative.
        info.altChar = value > kLastDigitPair ? value : code128_adjust_widths(state, info, widths).alternative;
    }
    return value;
}

bool has_plausible_size(const BarcodeState& state, Code128BarInfo& info, const Run* runs) {
    VK_TRACE(state, "min = %d, max = %d\n", *std::min_element(runs, runs + kCode128Elements),
             *std::max_element(runs, runs + kCode128Elements));
    const int pitch = sum_runs(runs, kCode128Elements);
    if (!has_code128_proportions(runs, kCode128Elements) || pitch < kCode128Modules) return false;
    // Set before the comparison with the previous character, so it holds this width even when that
    // fails. The edge decoder takes it as its pitch.
    info.charWidth = pitch;
    // After a width of 110 the difference must be below 18, so 93 to 127 pass.
    if (state.settings->Code128Lenient || std::abs(info.prevCharWidth - pitch) < info.prevCharWidth / 6) return true;
    VK_TRACE(state, "avgCharWidth = %d, pitch = %d\n", info.prevCharWidth, pitch);
    return false;
}

}  // namespace

int code128_read_char(BarcodeState& state, BarInfo& barInfo, int index) {
    auto& info = static_cast<Code128BarInfo&>(barInfo);
    info.altChar = kNoChar;
    // Seven runs must remain for any character, since either decoder may be asked about the stop's
    // final bar.
    info.resyncWanted = index + kRunsUsed > info.nRuns;
    if (info.resyncWanted || !has_plausible_size(state, info, info.runs + index)) return kNoChar;

    Widths widths;
    std::copy_n(info.runs + index, kRunsUsed, widths.begin());
    widths = with_bars_widened(widths, info.shapeHint);
    if (!info.ratioOnly) {
        const int value = read_by_edges(state, info, widths);
        if (value != kNoChar) return value;
    }
    const RatioReading reading = code128_adjust_widths(state, info, widths);
    info.altChar = reading.alternative;
    return reading.value;
}

}  // namespace vemrak
