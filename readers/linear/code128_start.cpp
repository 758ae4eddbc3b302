/*
 * Sifts candidates by comparing run widths, before any character is decoded. The tests run in a
 * fixed order: room on the line, the stop character if its place is known, the shape of the start,
 * then proportions and ratios. A candidate that passes comes back with the start characters its
 * widths allow, against which the reader checks the value it decodes.
 */
#include "readers/linear/code128_start.h"

#include "engine/state.h"
#include "readers/linear/code128_values.h"

namespace vemrak {
namespace {

constexpr int kStopRuns = kCode128Elements + 1;
constexpr int kMinRunsForStopTest = 25;

// 2 3 3 1 1 1 2
bool has_stop_shape(const Run* s) {
    // Bars are compared only with bars and spaces with spaces, so ink that thickens all bars alike
    // does not change the result.
    return s[2] >= s[0] && s[0] >= s[4] && s[2] >= s[6] && s[6] >= s[4] && s[1] >= s[3] && s[1] >= s[5];
}

// Start A is 2 1 1 4 1 2, Start B 2 1 1 2 1 4 and Start C 2 1 1 2 3 2.
std::array<bool, 3> possible_starts(const Run* r) {
    // Widths 4 2 2 4 2 8 allow Start B alone. All three entries may be false.
    return {r[4] < r[0] && r[1] < r[3] && r[5] < r[3],  //
            r[4] < r[0] && r[1] < r[5] && r[3] < r[5],  //
            r[1] < r[5] && r[2] < r[4]};
}

bool has_start_ratios(const Run* r, StartRules rules) {
    // At one pixel a module there is no room for error.
    if (sum_runs(r, kCode128Elements) == kCode128Modules) {
        const auto isExactly = [r](const Pattern& p) { return std::equal(r, r + kCode128Elements, p.modules.begin()); };
        const int widest = *std::max_element(r, r + kCode128Elements);
        if (widest == 3 || widest == 4) return std::ranges::any_of(kCode128StartPatterns, isExactly);
    }
    const int lastSpaceLimit = rules == StartRules::kGeneric ? 4 : 3;
    // Whole-number division: 9 / 2 passes as 4, 10 / 2 does not.
    return r[0] / r[2] <= 4 && r[5] / r[3] < lastSpaceLimit && r[3] / r[5] < 3;
}

}  // namespace

bool has_code128_proportions(const Run* runs, int count) {
    constexpr int kSmallElement = 10, kMaxRatio = 15;
    const auto [narrowest, widest] = std::ranges::minmax(std::span(runs, count));
    // Above 10 pixels the ratio decides: 47 to 3 passes as 15, 48 to 3 fails. The count must not
    // be 0.
    return narrowest > 0 && (widest <= kSmallElement || widest / narrowest <= kMaxRatio);
}

std::optional<Code128Start> code128_basic_tests(const BarcodeState& state, std::span<const Run> line, int symbolRuns,
                                                int index, StartRules rules) {
    const BarcodeSettings& settings = *state.settings;
    const int nRuns = static_cast<int>(line.size());
    VK_TRACE(state, "Start of basic tests\n");
    if (index + kStopRuns >= nRuns) return std::nullopt;
    if (!has_room_for_min_length(settings.MinLength, symbolRuns)) return std::nullopt;

    const Run* r = line.data() + index;
    const bool fits = fits_code128(symbolRuns);
    const bool thorough = settings.Code128SearchLevel >= kThoroughSearchLevel;
    if (!thorough && fits && symbolRuns >= kMinRunsForStopTest) {
        // With 25 runs, the stop is sought from run 18 on.
        if (index + symbolRuns > nRuns || !has_stop_shape(r + symbolRuns - kStopRuns)) return std::nullopt;
    }

    const bool warning = r[0] < r[1];
    if ((warning && !fits && !thorough) || !has_code128_start_shape(r, settings.Code128Lenient)) return std::nullopt;
    const int runsCompared = rules == StartRules::kGeneric ? kCode128Elements : kCode128Elements + 1;
    // The proportions come first, as they rule out the zero widths by which has_start_ratios would
    // divide.
    if (!has_code128_proportions(r, runsCompared) || !has_start_ratios(r, rules)) return std::nullopt;

    VK_TRACE(state, "Passed basic tests\n");
    return Code128Start{.warning = warning, .mayBe = possible_starts(r)};
}

}  // namespace vemrak
