// Matrix and Datalogic 2 of 5, which differ only in their start and stop patterns.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/code25.h"
#include "readers/linear/code25_digits.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

constexpr int kCharRuns = kCode25Elements + 1;  // with the gap
constexpr size_t kMinReportedDigits = 4;
constexpr size_t kMaxDigits = 511;

struct Variant {
    const char* type;
    const char* traceName;
    int startRuns, stopRuns;  // the stop is a wide bar followed by narrow runs
    bool hasLongBars;         // start and stop begin with a bar that may be wider than a wide element
};

constexpr Variant kDatalogic = {.type = "CODE25-DLOG", .traceName = "Code 2 of 5", .startRuns = 4, .stopRuns = 3};
constexpr Variant kMatrix = {
    .type = "CODE25-MATRIX", .traceName = "Code 2 of 5 Matrix", .startRuns = 6, .stopRuns = 5, .hasLongBars = true};

// Element widths in pixels. The narrow and the wide range overlap.
struct Limits {
    int lower, lowerMiddle, higherMiddle, upper;

    bool is_narrow(int width) const { return width > lower && width <= higherMiddle; }
    bool is_wide(int width) const { return width > lowerMiddle && width <= upper; }
};

// `upper` is the width of four narrow elements. The smaller they are, the more the ranges overlap.
Limits limits_for(int upper) {
    const int lower = static_cast<int>(upper / 12.0 - 0.5);
    if (upper < 20) return {.lower = lower, .lowerMiddle = upper / 4, .higherMiddle = upper / 2, .upper = upper};
    const double overlap = std::max(0, 100 - upper) * 0.00125;
    return {.lower = lower,
            .lowerMiddle = static_cast<int>((0.375 - overlap) * upper),
            .higherMiddle = static_cast<int>((0.375 + overlap) * upper),
            .upper = upper};
}

// The narrow runs of the start pattern; none if there is no start here.
std::span<const Run> match_start(const Variant& variant, std::span<const Run> start) {
    if (variant.hasLongBars && start[0] < start[1] + start[2]) return {};
    const std::span<const Run> narrow = start.subspan(variant.hasLongBars ? 1 : 0);
    const int tolerance = std::max(3, 3 * narrow[0] / 10);
    const bool even = std::ranges::all_of(narrow, [&](Run run) { return std::abs(run - narrow[0]) <= tolerance; });
    return even ? narrow : std::span<const Run>();
}

// Three narrow and two wide elements span seven modules at the least, where the start's four narrow ones span four:
// a character of the symbol's pitch spans more than six.
bool has_pitch_of_start(const Run* runs, const Limits& limits) {
    return 2 * sum_runs(runs, kCode25Elements) > 3 * limits.upper;
}

int code25_decode_char(const BarcodeState& state, const Run* runs, const Limits& limits) {
    trace_numbers(state, "RUNS = ", runs, kCode25Elements);
    if (!has_pitch_of_start(runs, limits)) {
        VK_TRACE(state, "Narrower than the start\n");
        return -1;
    }
    std::array<int, kCode25Elements> byWidth = {0, 1, 2, 3, 4};
    std::ranges::sort(byWidth, [runs](int a, int b) { return runs[a] != runs[b] ? runs[a] > runs[b] : a < b; });
    const int secondWidest = runs[byWidth[1]];
    if (!limits.is_wide(runs[byWidth[0]]) || !limits.is_wide(secondWidest)) {
        VK_TRACE(state, "Test A Failed\n");
        return -1;
    }
    for (const int k : std::span(byWidth).subspan(2)) {
        if (limits.is_narrow(runs[k]) && runs[k] != secondWidest) continue;
        VK_TRACE(state, "Test B Failed idx0 = %d, idx1 = %d, i = %d, runs[i] = %d, lower = %d, upper_middle = %d\n",
                 byWidth[0], byWidth[1], k, runs[k], limits.lower, limits.higherMiddle);
        return -1;
    }
    const int digit = code25_digit(runs, 1, secondWidest - 1);
    VK_TRACE(state, "Value is %d\n", digit);
    return digit;
}

// Reads digits from run `index` on, and leaves it where they end.
std::string read_digits(const BarcodeState& state, const Candidate& candidate, const Limits& limits, int& index) {
    std::string digits;
    for (; digits.size() <= kMaxDigits; index += kCharRuns) {
        // The stop may stand where a pair of digits would begin. It could pass for a digit, but for the margin after
        // it.
        const bool mayBeStop = digits.size() % 2 == 0;
        if (index + (mayBeStop ? 2 * kCode25Elements : kCode25Elements) > candidate.nRuns) break;
        const Run* runs = candidate.runs + index;
        if (mayBeStop && *std::max_element(runs, runs + kCharRuns) > limits.upper) break;
        const int digit = code25_decode_char(state, runs, limits);
        VK_TRACE(state, "Read char %d\n", digit);
        if (digit < 0) break;
        digits += static_cast<char>('0' + digit);
    }
    return digits;
}

bool is_stop(const BarcodeState& state, const Variant& variant, const Run* runs, const Limits& limits) {
    VK_TRACE(state, "Check for stop pattern against %d %d %d\n", runs[0], runs[1], runs[2]);
    return (variant.hasLongBars ? runs[0] > limits.lowerMiddle : limits.is_wide(runs[0])) &&
           std::all_of(runs + 1, runs + variant.stopRuns, [&](Run run) { return limits.is_narrow(run); });
}

int read_variant(BarcodeState& state, const Candidate& candidate, const Variant& variant) {
    if (candidate.index + variant.startRuns > candidate.nRuns) return 0;
    const std::span start(candidate.runs + candidate.index, static_cast<size_t>(variant.startRuns));
    VK_TRACE(state, "Start of %s: %d %d %d %d\n", variant.traceName, start[0], start[1], start[2], start[3]);
    const std::span<const Run> narrow = match_start(variant, start);
    if (narrow.empty()) return 0;
    const Limits limits = limits_for(sum_runs(narrow.data(), 4));
    VK_TRACE(state, "Upper Value = %d\n", limits.upper);
    VK_TRACE(state, "Code 25 Start Found: lower = %d, lower_midle = %d, higher_middle = %d, upper = %d\n", limits.lower,
             limits.lowerMiddle, limits.higherMiddle, limits.upper);

    int stop = candidate.index + variant.startRuns;
    std::string digits = read_digits(state, candidate, limits, stop);
    const int end = stop + variant.stopRuns;
    if (digits.empty() || digits.size() % 2 != 0 || digits.size() > kMaxDigits) return 0;
    if (end > candidate.nRuns || !is_stop(state, variant, candidate.runs + stop, limits)) return 0;
    VK_TRACE(state, "Code25: Found %s\n", digits.c_str());

    const int width = sum_runs(start.data(), end - candidate.index);
    if (width_on_line(candidate.runs, candidate.nRuns, end) < std::max(candidate.quietWidth, limits.upper)) return 0;
    if (candidate.index > 1 && candidate.runs[candidate.index - 1] < width / std::ssize(digits)) return 0;
    if (!code25_check_digit(state, digits)) return 0;
    if (digits.size() >= kMinReportedDigits) {
        _vk_add_row_bar_code(state, digits, variant.type, candidate.row, candidate.pos, candidate.pos + width);
        state.pass.barEnd = end - 1;
    }
    return 1;
}

}  // namespace

int code25_read_datalogic(BarcodeState& state, const Candidate& candidate) {
    return read_variant(state, candidate, kDatalogic);
}

int code25_read_matrix(BarcodeState& state, const Candidate& candidate) {
    return read_variant(state, candidate, kMatrix);
}

}  // namespace vemrak
