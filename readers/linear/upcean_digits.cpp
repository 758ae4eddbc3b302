#include "readers/linear/upcean_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/state.h"
#include "engine/trace.h"

namespace vemrak {
namespace {

using Widths = std::array<int, kUpcEanDigitRuns>;

constexpr int kDigits = 10;

// ISO/IEC 15420: the digits of set A, then those of set B, which are their mirror images.
constexpr auto kPatterns = [] {
    std::array<Widths, 2 * kDigits> patterns = {{{3, 2, 1, 1},
                                                 {2, 2, 2, 1},
                                                 {2, 1, 2, 2},
                                                 {1, 4, 1, 1},
                                                 {1, 1, 3, 2},
                                                 {1, 2, 3, 1},
                                                 {1, 1, 1, 4},
                                                 {1, 3, 1, 2},
                                                 {1, 2, 1, 3},
                                                 {3, 1, 1, 2}}};
    for (int digit = 0; digit < kDigits; ++digit) {
        std::ranges::reverse_copy(patterns[digit], patterns[kDigits + digit].begin());
    }
    return patterns;
}();

// Module sizes in pixels. Below the first, pixels are taken for modules; above the second, widths can be rounded.
constexpr double kOnePixelModule = 1.2;
constexpr double kCoarseModule = 2.5;

// The sum of squares, in pixels, by which a digit of small modules may miss its pattern.
constexpr double kMaxError = 6.0;

// No element of a digit is wider than 4 modules, so a digit's widths fit in two bits each, as a key to the pattern.
constexpr int kWidestElement = 4;

constexpr size_t key_of(const Widths& modules) {
    size_t key = 0;
    for (const int width : modules) key = key * kWidestElement + static_cast<size_t>(width - 1);
    return key;
}

// The pattern of each key, -1 where none has it. Every line tries digits at thousands of places, and most fail.
constexpr auto kPatternOfKey = [] {
    std::array<int8_t, key_of({kWidestElement, kWidestElement, kWidestElement, kWidestElement}) + 1> rows{};
    std::ranges::fill(rows, -1);
    for (size_t row = 0; row < kPatterns.size(); ++row) rows[key_of(kPatterns[row])] = static_cast<int8_t>(row);
    return rows;
}();
static_assert(std::ranges::count(kPatternOfKey, -1) == std::ssize(kPatternOfKey) - std::ssize(kPatterns),
              "two patterns share a key");

int find_pattern(const Widths& modules) {
    const bool fits = std::ranges::all_of(modules, [](int width) { return width >= 1 && width <= kWidestElement; });
    return fits ? kPatternOfKey[key_of(modules)] : -1;
}

int to_modules(int pixels, double moduleSize) {
    return static_cast<int>((pixels + moduleSize / 2) / moduleSize);
}

int match_by_rounding(const Run* runs, double moduleSize) {
    Widths modules;
    for (int k = 0; k < kUpcEanDigitRuns; ++k) modules[k] = std::max(1, to_modules(runs[k], moduleSize));
    return find_pattern(modules);
}

// Measures from each edge to the next of the same kind, which ink spread does not change.
int match_by_edges(const BarcodeState& state, const Run* line, int index, double moduleSize, int previousLastWidth) {
    Widths distances;
    Widths modules;
    for (int k = 0; k < kUpcEanDigitRuns; ++k) {
        distances[k] = to_modules(line[index + k - 1] + line[index + k], moduleSize);
        modules[k] = distances[k] - (k == 0 ? previousLastWidth : modules[k - 1]);
    }
    VK_TRACE(state, "Previous module size was %d\n", previousLastWidth);
    VK_TRACE(state, "Previous run = %d at index %d\n", line[index - 1], index - 1);
    VK_TRACE(state, "c = %f\n", moduleSize / 2);
    VK_TRACE(state, "runs[index - 1] + runs[index] = %d\n", line[index - 1] + line[index]);
    VK_TRACE(state, "d = %d %d %d %d\n", distances[0], distances[1], distances[2], distances[3]);
    VK_TRACE(state, "r = %d %d %d %d\n", modules[0], modules[1], modules[2], modules[3]);
    return find_pattern(modules);
}

// The two methods take turns at going first, so that neighbouring lines do not repeat one method's mistake.
std::optional<UpcEanDigit> match_whole_modules(const BarcodeState& state, const Candidate& candidate, int index,
                                               double moduleSize, DigitContext& context) {
    const bool roundingFirst = candidate.row % 2 != 0;
    int row = roundingFirst ? match_by_rounding(candidate.runs + index, moduleSize) : -1;
    if (row < 0) row = match_by_edges(state, candidate.runs, index, moduleSize, context.previousLastWidth);
    if (row < 0 && !roundingFirst) row = match_by_rounding(candidate.runs + index, moduleSize);
    if (row < 0) return std::nullopt;

    context.previousLastWidth = kPatterns[row].back();
    if (row < kDigits) return UpcEanDigit{.value = row, .set = kSetA, .bestA = row};
    return UpcEanDigit{.value = row - kDigits, .set = kSetB, .bestB = row - kDigits};
}

struct Fit {
    int digit = -1;
    double error = HUGE_VAL;
};

Fit best_fit(const Widths& widths, double moduleSize, NumberSet set) {
    Fit best;
    for (int digit = 0; digit < kDigits; ++digit) {
        const Widths& pattern = kPatterns[set * kDigits + digit];
        double error = 0;
        for (int k = 0; k < kUpcEanDigitRuns; ++k) {
            const double difference = pattern[k] * moduleSize - widths[k];
            error += difference * difference;
        }
        if (error <= kMaxError && error < best.error) best = {.digit = digit, .error = error};
    }
    return best;
}

std::optional<UpcEanDigit> match_least_squares(const Widths& widths, double moduleSize) {
    const Fit a = best_fit(widths, moduleSize, kSetA);
    const Fit b = best_fit(widths, moduleSize, kSetB);
    if (a.digit < 0 && b.digit < 0) return std::nullopt;
    const NumberSet set = a.error <= b.error ? kSetA : kSetB;
    return UpcEanDigit{.value = set == kSetA ? a.digit : b.digit, .set = set, .bestA = a.digit, .bestB = b.digit};
}

}  // namespace

std::optional<UpcEanDigit> upcean_match_digit(const BarcodeState& state, const Candidate& candidate, int index,
                                              DigitContext& context) {
    if (index + kUpcEanDigitRuns > candidate.nRuns) return std::nullopt;
    const Run* runs = candidate.runs + index;
    const double moduleSize = sum_runs(runs, kUpcEanDigitRuns) / double{kUpcEanDigitModules};
    if (std::abs(context.moduleSize - moduleSize) > context.moduleSize / 3.0) return std::nullopt;
    VK_TRACE(state, "iModuleSize = %f\n", moduleSize);

    if (moduleSize > kCoarseModule) return match_whole_modules(state, candidate, index, moduleSize, context);
    Widths widths = {runs[0], runs[1], runs[2], runs[3]};
    if (moduleSize < kOnePixelModule) return match_least_squares(widths, 1.0);
    if (context.bloated) {
        for (int k = 0; k < kUpcEanDigitRuns; ++k) widths[k] += (index + k) % 2 == 1 ? -1 : 1;
    }
    return match_least_squares(widths, moduleSize);
}

}  // namespace vemrak
