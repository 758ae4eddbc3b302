#include "readers/linear/code128.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/record.h"
#include "engine/state.h"
#include "readers/linear/code128_decode.h"
#include "readers/linear/code128_start.h"
#include "readers/linear/code128_values.h"
#include "readers/linear/generic1d.h"

namespace vemrak {
namespace {

constexpr int kMinChars = 4;  // start, data, check and stop
constexpr float kFinalBarTolerance = 2.5f;
// In modules. Wider, the first five elements of the stop would pass for most data characters, and a read that
// broke off inside a symbol would be taken for a whole one whenever its last value happened to check.
constexpr float kStopTolerance = 0.5f;
constexpr float kMaxBalanceFactor = 3;

constexpr PatternIndex kStartIndex = index_patterns(kCode128StartPatterns);
constexpr PatternIndex kIndex = index_patterns(kCode128Patterns);

void use_patterns(GenericBarInfo& info, const PatternIndex& index) {
    info.patternTable = index.table;
    info.patternIndex = &index;
}

void code128_before_read(BarcodeState&, GenericBarInfo& info) {
    use_patterns(info, kStartIndex);
}

bool has_start(const BarcodeState& state, std::span<const Run> line, int symbolRuns, int index) {
    const auto start = code128_basic_tests(state, line, symbolRuns, index, StartRules::kGeneric);
    return start && std::ranges::count(start->mayBe, true) > 0;
}

// The shape alone, which the basic tests also require, turns most candidates away, and costs a few comparisons.
bool code128_start_passes(const BarcodeState& state, const Candidate& candidate, int index) {
    return has_code128_start_shape(candidate.runs + index, state.settings->Code128Lenient) &&
           has_start(state, {candidate.runs, static_cast<size_t>(candidate.nRuns)}, candidate.symbolRuns, index);
}

// The start test sees the candidate's runs alone, and so ends alike at every width offset.
struct StartOutcome {
    bool known = false;
    bool passed = false;
};

struct Code128BarInfo : GenericBarInfo {
    // At the candidate's first bar and one bar on, as the candidate's test before the read or an earlier read found
    // them; the reads take these, unless a trace is to show the test again.
    std::array<StartOutcome, 2> starts;
};

// The outcomes that generic1d_find_start found on its way to `start`.
std::array<StartOutcome, 2> outcomes_before(const Candidate& candidate, int start) {
    if (start == candidate.index) return {StartOutcome{.known = true, .passed = true}};
    return {StartOutcome{.known = true, .passed = false}, StartOutcome{.known = true, .passed = true}};
}

bool code128_start_test(BarcodeState& state, GenericBarInfo& base) {
    auto& info = static_cast<Code128BarInfo&>(base);
    StartOutcome& outcome = info.starts[(info.index - info.symbolStart) / 2];
    if (!outcome.known || state.trace.stream) {
        outcome = {.known = true, .passed = has_start(state, line_of(info), info.symbolRuns, info.index)};
    }
    if (!outcome.passed) return false;

    // The first bar should be twice the first space; how far it is off shows the ink spread to be expected. The
    // factor only grows, so the reads after the first leave it as the first set it.
    const float ratio = info.runs[info.index] / (2.0f * info.runs[info.index + 1]);
    const float spread = std::max(ratio, 1 / ratio);
    if (spread > info.balanceFactor && spread < kMaxBalanceFactor) info.balanceFactor = spread;
    return true;
}

ReadStep code128_after_read(BarcodeState&, GenericBarInfo& info) {
    if (info.firstChar) {
        info.charValue += kCode128StartA;
        info.altChar += kCode128StartA;
        use_patterns(info, kIndex);
    }
    if (info.altChar == kCode128Stop) info.charValue = kCode128Stop;
    return info.charValue == kCode128Stop ? ReadStep::kStop : ReadStep::kGoOn;
}

// Tries the alternative at every one position where there is one, and at every two.
bool decode_with_substitutions(const BarcodeState& state, GenericBarInfo& info) {
    const auto differs = [&](int i) { return info.text[i] != info.altText[i]; };
    const auto exchange = [&](int i) { std::swap(info.text[i], info.altText[i]); };
    const auto decodes = [&] { return code128_values_to_text(state, chars_read(info), info.value); };
    for (int first = 0; first < info.charsRead; ++first) {
        if (!differs(first)) continue;
        exchange(first);
        if (decodes()) return true;
        for (int second = first + 1; second < info.charsRead; ++second) {
            if (!differs(second)) continue;
            exchange(second);
            if (decodes()) return true;
            exchange(second);
        }
        exchange(first);
    }
    return false;
}

// Tests what remains of the stop character, and takes it off the values.
bool finish_stop(GenericBarInfo& info) {
    static constexpr uint8_t kFinalBar[] = {1};
    const bool stopWasRead = chars_read(info).back() == kCode128Stop;
    if (stopWasRead) --info.charsRead;
    // A stop that lost its last space is no character, and shows as its first five elements.
    const auto rest = stopWasRead ? std::span<const uint8_t>(kFinalBar)
                                  : std::span<const uint8_t>(kCode128Patterns[kCode128Stop].modules).first(5);
    const float tolerance = stopWasRead ? kFinalBarTolerance : kStopTolerance;
    return generic1d_end_pattern_test(
        info, {.modules = rest, .tolerance = tolerance, .quietMax = info.match.pitch / 2, .lenient = true});
}

bool code128_verify(BarcodeState& state, GenericBarInfo& info) {
    if (info.charsRead < kMinChars || !finish_stop(info)) return false;
    return code128_values_to_text(state, chars_read(info), info.value) ||
           code128_values_to_text(state, alternatives_read(info), info.value) || decode_with_substitutions(state, info);
}

bool is_alphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool code128_output(BarcodeState& state, GenericBarInfo& info) {
    info.typeName = code128_take_type(info.value);
    const bool hadTies = info.match.tieCounter > 0 && !state.settings->Code128Lenient;
    if (hadTies && !std::ranges::all_of(info.value, is_alphanumeric)) info.flags |= kDoubtful;
    return generic1d_report(state, info);
}

void code128_trace_chars(BarcodeState& state, GenericBarInfo& info) {
    code128_trace_values(state, chars_read(info));
}

constexpr GenericSymbology kCode128 = {
    .elementsPerChar = kCode128Elements,
    .runsPerChar = kCode128Elements,
    .modulesPerChar = kCode128Modules,
    .minCharsForResync = 2,
    .minCharsToVerify = kMinChars,
    .beforeReadFunc = code128_before_read,
    .startTestFunc = code128_start_test,
    .startPassesFunc = code128_start_passes,
    .afterReadFunc = code128_after_read,
    .verifyBarcodeFunc = code128_verify,
    .outputFunc = code128_output,
    .traceCharsFunc = code128_trace_chars,
};

ReadStep shortcode128_after_read(BarcodeState&, GenericBarInfo& info) {
    return info.charsRead > kShortCode128MaxChars ? ReadStep::kAbort : ReadStep::kGoOn;
}

ReadStep shortcode128_check_end(BarcodeState&, GenericBarInfo& info) {
    static constexpr uint8_t kFinalBar[] = {kCode128FinalBarModules};
    if (info.charsRead < kShortCode128MinChars) return ReadStep::kGoOn;
    if (info.charsRead > kShortCode128MaxChars) return ReadStep::kAbort;
    info.quietWidth = info.match.pitch / 2;
    const bool ends =
        generic1d_end_pattern_test(info, {.modules = kFinalBar, .tolerance = 0.5f, .quietMax = info.quietWidth});
    return ends ? ReadStep::kStop : ReadStep::kGoOn;
}

bool shortcode128_verify(BarcodeState& state, GenericBarInfo& info) {
    if (info.charsRead < kShortCode128MinChars || info.charsRead > kShortCode128MaxChars) return false;
    std::array<uint8_t, 1 + kShortCode128MaxChars> values{kShortCode128Start};
    std::ranges::copy(chars_read(info), values.begin() + 1);
    return code128_values_to_text(state, std::span(values).first(1 + info.charsRead), info.value);
}

constexpr GenericSymbology kShortCode128 = {
    .elementsPerChar = kCode128Elements,
    .runsPerChar = kCode128Elements,
    .modulesPerChar = kCode128Modules,
    .afterReadFunc = shortcode128_after_read,
    .verifyBarcodeFunc = shortcode128_verify,
    .checkEndSequenceFunc = shortcode128_check_end,
};

bool reads_with_generic_reader(const BarcodeSettings& settings) {
    return settings.UseOld1DAlgorithms && !settings.UseOldCode128Algorithm;
}

// Where a read would find its start, asked before the read is set up; see generic1d_find_start. The room for MinLength
// does not depend on the index, and is the cheaper question.
int find_start(const BarcodeState& state, const Candidate& candidate) {
    if (!has_room_for_min_length(state.settings->MinLength, candidate.symbolRuns)) return -1;
    return generic1d_find_start(state, kCode128, candidate);
}

// Apart from code128_read, so that the many candidates turned away there do not pay for setting up this record.
// `start` is the run found by find_start, if it was asked.
[[gnu::noinline]] int read_with_generic_reader(BarcodeState& state, const Candidate& candidate,
                                               std::optional<int> start) {
    Code128BarInfo info;
    if (start) info.starts = outcomes_before(candidate, *start);
    generic1d_init(state, info, kCode128, "CODE128");
    info.handleReadErrorAsStop = true;
    if (state.settings->Code128SearchLevel >= kThoroughSearchLevel) info.tieLimit = 3;
    return generic1d_run(state, info, candidate);
}

}  // namespace

int code128_fewest_symbol_runs(const BarcodeSettings& settings) {
    return reads_with_generic_reader(settings) ? fewest_runs_for_min_length(settings.MinLength) : 0;
}

int code128_read(BarcodeState& state, const Candidate& candidate) {
    const BarcodeSettings& settings = *state.settings;
    const bool generic = reads_with_generic_reader(settings);
    if (generic && !state.trace.stream) {
        // The start tests ask for the shape that may_start_code128 does, at the same bars.
        const int start = find_start(state, candidate);
        return start >= 0 ? read_with_generic_reader(state, candidate, start) : 0;
    }
    if (!may_start_code128(candidate.runs + candidate.index, settings.Code128Lenient)) return 0;
    return generic ? read_with_generic_reader(state, candidate, std::nullopt) : code128_decode(state, candidate);
}

int shortcode128_read(BarcodeState& state, const Candidate& candidate) {
    if (!state.settings->UseOld1DAlgorithms) return shortcode128_check(state, candidate);

    GenericBarInfo info;
    generic1d_init(state, info, kShortCode128, "SHORTCODE128");
    use_patterns(info, kIndex);
    return generic1d_run(state, info, candidate);
}

}  // namespace vemrak
