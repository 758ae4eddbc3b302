// The tests that a Code 128 candidate must pass before its characters are worth reading.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/runs.h"
#include "readers/linear/bar_info.h"

namespace vemrak {

// From this Code128SearchLevel on, more doubtful candidates are read.
constexpr int kThoroughSearchLevel = 3;

struct Code128Start {
    bool warning = false;         // the first bar is narrower than the first space
    std::array<bool, 3> mayBe{};  // Start A, B and C
};

// The reader of its own is a little stricter than the generic one.
enum class StartRules { kGeneric, kOwnReader };

// All three start characters begin with a two-module bar, a one-module space and a one-module bar. This is the
// cheapest of the tests, and few other things on a page pass it. A lenient test lets the first bar be as wide as the
// second. The comparisons are combined without a branch each, as along a line of text they hold or fail at random.
inline bool has_code128_start_shape(const Run* r, bool lenient) {
    return (r[0] + int{lenient} > r[2]) & (r[3] >= r[1]) & (r[5] >= r[1]);
}

// Both readers look at the first bar and at the one after it, and turn the candidate down at once if neither may start.
// Reads up to 7 runs past `runs`.
inline bool may_start_code128(const Run* runs, bool lenient) {
    const bool here = has_code128_start_shape(runs, lenient), oneBarOn = has_code128_start_shape(runs + 2, lenient);
    return here | oneBarOn;
}

// Where MinLength asks for four characters or more, a candidate needs room for them: the basic tests turn down a
// shorter one at every index.
constexpr int kMinRunsForFourCharacters = 18;

inline int fewest_runs_for_min_length(int minLength) {
    return minLength < 4 ? 0 : kMinRunsForFourCharacters;
}

inline bool has_room_for_min_length(int minLength, int symbolRuns) {
    return symbolRuns >= fewest_runs_for_min_length(minLength);
}

// Whether the runs from `index` hold whole characters and the stop character's final bar.
inline bool fits_code128(int symbolRuns) {
    return symbolRuns % 6 == 1;
}

// Tests the start character at run `index` of `line`, and the stop character `symbolRuns` runs on. The runs after the
// line may be read, as far as kRunSlack.
std::optional<Code128Start> code128_basic_tests(const BarcodeState& state, std::span<const Run> line, int symbolRuns,
                                                int index, StartRules rules);

inline std::span<const Run> line_of(const BarInfo& info) {
    return {info.runs, static_cast<size_t>(info.nRuns)};
}

// Whether the narrowest and the widest of `count` runs can belong to one character.
bool has_code128_proportions(const Run* runs, int count);

}  // namespace vemrak
