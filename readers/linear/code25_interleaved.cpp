#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "engine/report.h"
#include "engine/state.h"
#include "platform/run_lanes.h"
#include "readers/linear/code25.h"
#include "readers/linear/code25_digits.h"
#include "readers/linear/resync.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

constexpr int kStartRuns = 4;
constexpr int kPairRuns = 2 * kCode25Elements;
static_assert(kInterleaved25MinSymbolRuns == kStartRuns + kPairRuns);
constexpr int kStopRuns = 3;
constexpr int kStopValue = 100;
constexpr int kMaxPairs = kMaxChars / 2;

// A character is a pair of digits, with the value 0 to 99.
struct InterleavedInfo : BarInfo {
    int windowPairs = 0;                         // the thresholds are taken from the start and so many pairs
    int whiteThreshold = 0, blackThreshold = 0;  // one and a half narrow spaces, and bars
    int widthTolerance = 0;                      // between successive pairs
    bool stopExpected = false;
    bool startDone = false;  // the start pattern is there, even if the window's proportions are off
};

bool within_factor(int a, int b, int factor) {
    return (a <= factor * b) & (b <= factor * a);  // both weighed, without a branch
}

struct ColourSums {
    int bars = 0, spaces = 0;
};

// The sums of the bars and of the spaces of `window`, which starts with a bar and has an even number of runs, at least
// 8. As four 32-bit lanes, 8 runs are 4 pairs of a bar (the low half) and a space.
template <size_t kRuns>
ColourSums sum_colours(std::span<const Run, kRuns> window) {
    using Pairs4 = uint32_t __attribute__((vector_size(16)));
    Pairs4 bars{}, spaces{};
    const auto add = [&](Pairs4 pairs) {
        bars += pairs & 0xFFFF;
        spaces += pairs >> 16;
    };
    const auto pairs_at = [&](size_t first) { return reinterpret_cast<Pairs4>(platform::load_runs8(&window[first])); };
    size_t first = 0;
    for (; first + platform::kRunLanes <= window.size(); first += platform::kRunLanes) add(pairs_at(first));
    if (first < window.size()) {
        // The last block ends with the window, and leaves out the pairs that the blocks before it summed.
        const auto pairsSummed = static_cast<uint32_t>((first + platform::kRunLanes - window.size()) / 2);
        constexpr Pairs4 kPairNumbers = {0, 1, 2, 3};
        add(pairs_at(window.size() - platform::kRunLanes) & reinterpret_cast<Pairs4>(kPairNumbers >= pairsSummed));
    }
    // Lanes 0 and 1 get the bars of the even and odd lanes, lanes 2 and 3 the spaces; then lane 0 gets all the bars and
    // lane 2 all the spaces.
    Pairs4 sums = __builtin_shufflevector(bars, spaces, 0, 1, 4, 5) + __builtin_shufflevector(bars, spaces, 2, 3, 6, 7);
    sums += __builtin_shufflevector(sums, sums, 1, 0, 3, 2);
    return {.bars = static_cast<int>(sums[0]), .spaces = static_cast<int>(sums[2])};
}

// Either colour of a window of the start and `windowPairs` pairs has 7 modules a pair and 2 of the start, taking a wide
// element as two.
constexpr int window_modules(int windowPairs) {
    return 7 * windowPairs + 2;
}

// One and a half modules of the colour whose runs in a window of `windowPairs` pairs sum to `sum`. A window has one
// pair or two, so that each divisor is a constant.
int threshold_of(int sum, int windowPairs) {
    const auto scaled = 3 * static_cast<unsigned>(sum);
    return static_cast<int>(windowPairs == 1 ? scaled / (2 * window_modules(1)) : scaled / (2 * window_modules(2)));
}

// Out of line, as few windows get this far.
[[gnu::noinline]] bool has_even_proportions(const BarcodeState& state, std::span<const Run> window) {
    const auto [narrowest, widest] = platform::range_of_runs(window.data(), static_cast<int>(window.size()));
    VK_TRACE(state, "Min = %d, Max = %d\n", narrowest, widest);
    if (int64_t{state.engine.BiWidthMaxRatio} * narrowest < widest) return false;
    if (window.size() < kStartRuns + 2 * kPairRuns) return true;

    const int first = sum_runs(&window[kStartRuns], kPairRuns);
    const int second = sum_runs(&window[kStartRuns + kPairRuns], kPairRuns);
    return std::abs(first - second) * 200 / std::max(1, first + second) <= state.settings->Code25PitchVariation;
}

int window_pairs(const BarcodeState& state) {
    return state.settings->MinLength < 4 ? 1 : 2;
}

constexpr int window_runs(int windowPairs) {
    return kStartRuns + windowPairs * kPairRuns;
}

// A whole symbol has 7 runs more than a multiple of 10; a speck adds two.
bool may_hold_speck(int symbolRuns) {
    return static_cast<unsigned>(symbolRuns) % 5 == 4;  // a count, which an unsigned remainder takes in fewer steps
}

// The two bars of the start are of a width, and so are its two spaces: no run of the four is wider than twice the
// other of its colour. At once in four lanes, without branches; the other four lanes are empty.
bool has_even_start(const Run* start) {
    using namespace platform;
    static_assert(kStartRuns * sizeof(Run) == sizeof(uint64_t));
    uint64_t four = 0;
    std::memcpy(&four, start, sizeof four);
    using Halves2 = uint64_t __attribute__((vector_size(16)));
    const auto widths = reinterpret_cast<Runs8>(Halves2{four, 0});
    const Runs8 partners = __builtin_shufflevector(widths, widths, 2, 3, 0, 1, 4, 5, 6, 7);
    return all_lanes(at_most(widths, doubled(partners)));
}

// What the test of a start finds in the window of the start and its first pairs.
struct WindowTest {
    bool passed = false;
    bool startDone = false;  // as in InterleavedInfo
    int blackThreshold = 0, whiteThreshold = 0;
    ColourSums sums;
};

// The sums of the window of `windowPairs` pairs from `start`, with the size of the window known to the compiler.
ColourSums sum_window_colours(const Run* start, int windowPairs) {
    return windowPairs == 1 ? sum_colours(std::span<const Run, window_runs(1)>(start, window_runs(1)))
                            : sum_colours(std::span<const Run, window_runs(2)>(start, window_runs(2)));
}

// Tests the window of `windowPairs` pairs from the even start at `start`; the line holds it all.
[[gnu::noinline]] WindowTest measure_window(const BarcodeState& state, const Run* start, int windowPairs) {
    WindowTest test{.sums = sum_window_colours(start, windowPairs)};
    test.blackThreshold = threshold_of(test.sums.bars, windowPairs);
    test.whiteThreshold = threshold_of(test.sums.spaces, windowPairs);
    // All the conditions are weighed, without a branch for each.
    const bool alike = within_factor(test.blackThreshold, test.whiteThreshold, 3);
    const bool narrowBars = std::max(start[0], start[2]) <= test.blackThreshold;
    const bool narrowSpaces = std::max(start[1], start[3]) <= test.whiteThreshold;
    test.startDone = alike & narrowBars & narrowSpaces;
    // The trace shows the range of every window with an even start.
    if (!test.startDone && !state.trace.stream) return test;
    const std::span window(start, static_cast<size_t>(window_runs(windowPairs)));
    test.passed = has_even_proportions(state, window) && test.startDone;
    return test;
}

WindowTest test_window(const BarcodeState& state, const Run* start, int windowPairs) {
    return has_even_start(start) ? measure_window(state, start, windowPairs) : WindowTest{};
}

// Takes the thresholds of the window test, and the pitch of the pairs once it has passed.
void take_window_test(InterleavedInfo& info, const WindowTest& test) {
    info.blackThreshold = test.blackThreshold;
    info.whiteThreshold = test.whiteThreshold;
    info.startDone = test.startDone;
    if (!test.passed) return;
    const int pairWidth =
        (test.sums.bars + test.sums.spaces - sum_runs(info.runs + info.index, kStartRuns)) / info.windowPairs;
    info.avgCharWidth = static_cast<float>(pairWidth);
    info.quietWidth = std::max(info.quietWidth, pairWidth / 3);
}

using Widths5 = std::array<int, kCode25Elements>;

// Sorts the widths of a digit by a fixed network of nine exchanges, without branches.
constexpr void sort_five(Widths5& widths) {
    constexpr std::pair<int, int> kExchanges[] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {1, 4},
                                                  {0, 3}, {0, 2}, {1, 3}, {1, 2}};
    for (const auto& [low, high] : kExchanges) {
        const int lower = std::min(widths[low], widths[high]);
        widths[high] = std::max(widths[low], widths[high]);
        widths[low] = lower;
    }
}

// A network sorts every input if it sorts every input of zeros and ones.
constexpr bool sorts_every_input_of_five() {
    for (int bits = 0; bits < 1 << kCode25Elements; ++bits) {
        Widths5 widths{};
        for (int k = 0; k < kCode25Elements; ++k) widths[k] = bits >> k & 1;
        sort_five(widths);
        if (!std::ranges::is_sorted(widths)) return false;
    }
    return true;
}
static_assert(sorts_every_input_of_five());

// The digit in every other run from `first`. Small symbols are read by rank, as a threshold is too coarse for them.
int decode_digit(const Run* first, int threshold, bool byRank) {
    Widths5 sorted = {first[0], first[2], first[4], first[6], first[8]};
    sort_five(sorted);
    const int widestNarrow = sorted[2];
    const int narrowestWide = sorted[3];
    if (widestNarrow == narrowestWide) return -1;
    if (byRank) return code25_digit(first, 2, widestNarrow);
    return code25_digit(first, 2, narrowestWide == threshold ? threshold - 1 : threshold);
}

int code25_decode_pair(const BarcodeState& state, InterleavedInfo& info, int index) {
    constexpr int kMaxWidthByRank = 41;
    if (index + kPairRuns > info.nRuns) return kNoChar;
    const Run* runs = info.runs + index;
    trace_numbers(state, "Runs are ", runs, kPairRuns);
    if (*std::max_element(runs, runs + kPairRuns) > info.avgCharWidth / 4) return kNoChar;
    const int width = sum_runs(runs, kPairRuns);
    if (!code25_width_fits(state, width, info.prevCharWidth, info.widthTolerance)) return kNoChar;

    const int first = decode_digit(runs, info.blackThreshold, width <= kMaxWidthByRank);
    const int second = decode_digit(runs + 1, info.whiteThreshold, width <= kMaxWidthByRank);
    if (first < 0 || second < 0) return kNoChar;
    VK_TRACE(state, "Read chars %d %d\n", first, second);
    info.charWidth = width;
    return 10 * first + second;
}

// One stray bar after the stop is forgiven.
bool has_quiet_zone(const InterleavedInfo& info, int stopIndex) {
    const auto isQuiet = [&](int index) { return width_on_line(info.runs, info.nRuns, index) >= info.quietWidth; };
    return isQuiet(stopIndex + kStopRuns) || isQuiet(stopIndex + kStopRuns + 2);
}

bool is_stop(const InterleavedInfo& info, int index) {
    constexpr int kMaxBarRatio = 5;
    if (index + kStopRuns > info.nRuns || !has_quiet_zone(info, index)) return false;
    const int wideBar = info.runs[index];
    const int narrowBar = info.runs[index + 2];
    return wideBar >= info.blackThreshold && info.runs[index + 1] <= info.whiteThreshold &&
           narrowBar <= info.blackThreshold && narrowBar < wideBar &&
           (narrowBar == 0 || wideBar / narrowBar <= kMaxBarRatio);
}

int code25_read_pair(BarcodeState& state, BarInfo& base, int index) {
    auto& info = static_cast<InterleavedInfo&>(base);
    const int pair = code25_decode_pair(state, info, index);
    return pair < 0 && info.stopExpected && is_stop(info, index) ? kStopValue : pair;
}

int read_here_or_nearby(BarcodeState& state, InterleavedInfo& info) {
    const int value = code25_read_pair(state, info, info.index);
    return value < 0 && resync(state, info) ? info.charValue : value;
}

// Leaves `index` and `iEnd` at the first place that holds no pair. False if there are too many.
bool read_pairs(BarcodeState& state, InterleavedInfo& info) {
    for (info.index += kStartRuns;; info.index += kPairRuns) {
        info.prevCharWidth = info.charWidth;
        advance_end(info);
        const int pair = read_here_or_nearby(state, info);
        if (pair < 0) return true;
        if (info.charsRead == kMaxPairs) return false;
        store_char(info, pair);
    }
}

// A symbol of the one length that the caller expects needs no stop.
bool read_stop(BarcodeState& state, InterleavedInfo& info) {
    info.stopExpected = true;
    const bool fixedLength = state.settings->FixedLengthCode25 == 2 * info.charsRead;
    if (!fixedLength && read_here_or_nearby(state, info) != kStopValue) return false;
    info.index += kStopRuns;
    advance_end(info);
    return true;
}

bool is_chance_fragment(const BarcodeState& state, const Candidate& candidate, const InterleavedInfo& info) {
    const Run* start = candidate.runs + candidate.index;
    const std::span symbol(start, candidate.runs + last_run_of_symbol(candidate, info) + 1);
    return code25_is_chance_fragment(state, candidate, symbol, 2 * static_cast<int>(info.charsRead));
}

bool code25_decode_interleaved(BarcodeState& state, const Candidate& candidate, InterleavedInfo& info) {
    const Run* start = info.runs + info.index;
    VK_TRACE(state, "Basic tests passed ok\n");
    VK_TRACE(state, "Index is %d first runs are %d %d %d %d\n", info.index, start[0], start[1], start[2], start[3]);
    VK_TRACE(state, "White Module Sz = %d\nBlack Module Sz = %d\n", info.whiteThreshold, info.blackThreshold);
    VK_TRACE(state, "Char Width = %f\n", info.avgCharWidth);
    info.charWidth = static_cast<int>(info.avgCharWidth);
    info.widthTolerance =
        std::max(2, static_cast<int>(info.charWidth / 7.0 * state.settings->Code25PitchVariation / 20));
    if (!read_pairs(state, info) || info.charsRead < info.windowPairs || !read_stop(state, info)) return false;
    if (is_chance_fragment(state, candidate, info)) return false;

    std::string digits;
    for (const int pair : chars_read(info)) {
        digits += static_cast<char>('0' + pair / 10);
        digits += static_cast<char>('0' + pair % 10);
    }
    if (!code25_check_digit(state, digits)) return false;
    VK_TRACE(state, "Code 25 add barcode %s\n", digits.c_str());
    _vk_add_1d_bar_code(state, digits, "CODE25", info.lhsRow, info.lhsRow, info.startPos, info.iEnd, info.flags);
    return true;
}

void start_read(const BarcodeState& state, InterleavedInfo& info, const Candidate& candidate) {
    info.elementsPerChar = info.runsPerChar = kPairRuns;
    info.readCharFunc = code25_read_pair;
    resync_init(state, info, candidate);
    info.windowPairs = window_pairs(state);
}

// Reads on from a start whose window `test` has passed, once the speck that the test took out, if any, is pruned.
// Apart from code25_read_interleaved, so that the many candidates turned away there do not pay for setting up this
// record.
[[gnu::noinline]] int read_tested_symbol(BarcodeState& state, const Candidate& candidate, const WindowTest& test,
                                         bool pruned) {
    InterleavedInfo info;
    start_read(state, info, candidate);
    if (pruned) resync_prune_smallest(info);
    take_window_test(info, test);
    if (!code25_decode_interleaved(state, candidate, info)) return 0;
    state.pass.barEnd = last_run_of_symbol(candidate, info);
    return 1;
}

// The first bar may have been a speck in the quiet zone: then a start two runs on asks for a retest.
bool may_retest(const BarcodeState& state, bool startDone) {
    return !state.pass.runningRetest && !startDone;
}

// Tests the start at run `index` of a line that has no speck to take out.
WindowTest test_start_at(const BarcodeState& state, const Candidate& candidate, int index, int windowPairs) {
    if (index + window_runs(windowPairs) >= candidate.nRuns) return {};
    return test_window(state, candidate.runs + index, windowPairs);
}

bool speck_taken_out(const Candidate&) {
    return false;
}

// The candidate's line as the tests of its start see it: resync_prune_smallest may take a speck out of it, which makes
// it and the symbol two runs shorter.
struct TestedLine {
    const Run* runs;  // as they were
    int nRuns, symbolRuns;
    int speck = -1;  // in `runs`, once taken out
};

bool speck_taken_out(const TestedLine& line) {
    return line.speck >= 0;
}

void take_out_speck(const BarcodeState& state, TestedLine& line, int index) {
    line.speck = resync_smallest_speck(line.runs, line.nRuns, index, line.symbolRuns);
    if (line.speck < 0) return;
    VK_TRACE(state, "Pruned smallest bar/space\n");
    line.nRuns -= 2;
    line.symbolRuns -= 2;
}

// Tests the start at run `index` of the line, once the speck of a symbol of a length that may hold one is taken out.
// The window is copied from the pruned line, which the record of a read needs only once a start has passed.
WindowTest test_start_at(const BarcodeState& state, TestedLine& line, int index, int windowPairs) {
    const int windowRuns = window_runs(windowPairs);
    if (index + windowRuns >= line.nRuns) return {};
    if (may_hold_speck(line.symbolRuns)) take_out_speck(state, line, index);
    if (line.speck < 0 || line.speck - 1 >= index + windowRuns)
        return test_window(state, line.runs + index, windowPairs);
    std::array<Run, window_runs(2)> window;
    copy_pruned_runs(line.runs, line.speck, index, std::span(window).first(static_cast<size_t>(windowRuns)));
    return test_window(state, window.data(), windowPairs);
}

// Tests the start at the candidate's index of `line`, the candidate's own or a TestedLine, and reads on from it if it
// passes; else a start two runs on may ask for a retest. The record of a read is set up only for a start that passes.
template <typename Line>
int read_from_tested_start(BarcodeState& state, const Candidate& candidate, Line& line) {
    const int windowPairs = window_pairs(state);
    const WindowTest test = test_start_at(state, line, candidate.index, windowPairs);
    if (test.passed) return read_tested_symbol(state, candidate, test, speck_taken_out(line));
    if (may_retest(state, test.startDone) && test_start_at(state, line, candidate.index + 2, windowPairs).passed)
        state.pass.retestMask |= kCode25Bit;
    return 0;
}

// The speck, if any, is taken out before the test and stays out for the retest.
[[gnu::noinline]] int read_specked(BarcodeState& state, const Candidate& candidate) {
    TestedLine line{.runs = candidate.runs, .nRuns = candidate.nRuns, .symbolRuns = candidate.symbolRuns};
    return read_from_tested_start(state, candidate, line);
}

// The start `at` runs from `symbol` on the line where resync_prune_smallest has joined the speck at `symbol[speck]`
// with its neighbours.
std::array<Run, kStartRuns> start_after_pruning(const Run* symbol, int at, int speck) {
    std::array<Run, kStartRuns> start;
    copy_pruned_runs(symbol, speck, at, start);
    return start;
}

// Whether the start `at` runs from the first bar may be even, with or without a speck pruned before test_start_at
// looks at it there or two runs earlier. The speck is the one narrowest run of the symbol read from either place, so it
// is narrower than its neighbours and no wider than runs 2 to 9; one beyond the start's last space leaves it as it is.
bool may_start_evenly_after_pruning(const Run* symbol, int at) {
    using namespace platform;
    if (has_even_start(symbol + at)) return true;
    // Lane k stands for a speck at run k + 1, of the first at + kStartRuns.
    const Runs8 widths = load_runs8(symbol + 1), before = load_runs8(symbol), after = load_runs8(symbol + 2);
    const auto widestSpeck = static_cast<Run>(fold_lanes(after, lane_min));
    const Lanes8 specks = at_most(widths, splat_runs8(widestSpeck)) & above(before, widths) & above(after, widths);
    for (uint32_t lanes = lane_bits(specks) & ((1U << (at + kStartRuns)) - 1); lanes != 0; lanes &= lanes - 1) {
        const int speck = 1 + std::countr_zero(lanes);
        if (has_even_start(start_after_pruning(symbol, at, speck).data())) return true;
    }
    return false;
}

// Whether the start at run `index` of the line of a candidate that may hold a speck fails at its first glance, which
// prints nothing unless a speck is pruned: so a traced candidate is tested.
bool fails_at_first_glance(const BarcodeState& state, const Candidate& candidate, int index) {
    if (index + window_runs(window_pairs(state)) >= candidate.nRuns) return true;
    const Run* symbol = candidate.runs + candidate.index;
    return !state.trace.stream && !may_start_evenly_after_pruning(symbol, index - candidate.index);
}

bool is_too_short(const Candidate& candidate) {
    return candidate.symbolRuns < kInterleaved25MinSymbolRuns;
}

// Apart from code25_read_interleaved, which then needs no stack frame for the many candidates that are too short.
[[gnu::noinline]] int read_candidate(BarcodeState& state, const Candidate& candidate) {
    VK_TRACE(state, "Start of Code25 at Index %d, quiet_size is %d\n", candidate.index, candidate.quietWidth);
    if (is_too_short(candidate)) return 0;
    if (!may_hold_speck(candidate.symbolRuns)) return read_from_tested_start(state, candidate, candidate);
    // One that may hold a speck is turned down when its start fails at the first glance, and so does the retest two
    // runs on, unless this is a retest already.
    if (fails_at_first_glance(state, candidate, candidate.index) &&
        (state.pass.runningRetest || fails_at_first_glance(state, candidate, candidate.index + 2)))
        return 0;
    return read_specked(state, candidate);
}

}  // namespace

int code25_read_interleaved(BarcodeState& state, const Candidate& candidate) {
    // Only a trace, which names every candidate, needs to see those that are too short.
    if (is_too_short(candidate) && !state.trace.stream) return 0;
    return read_candidate(state, candidate);
}

}  // namespace vemrak
