#include "readers/linear/code93.h"

#include <optional>
#include <span>
#include <string_view>

#include "engine/state.h"
#include "readers/linear/full_ascii.h"
#include "readers/linear/generic1d.h"

namespace vemrak {
namespace {

constexpr int kElements = kCode93Elements;
constexpr int kModules = kCode93Modules;
constexpr std::span<const Pattern> kPatterns = kCode93Patterns;
constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr int kFirstShift = 43;
constexpr int kStartStop = kCode93StartStop;
static_assert(kCharacters.size() == kFirstShift && kPatterns.size() == kStartStop + 2);
static_assert(every_pattern_spans(kPatterns, kModules) && all_patterns_differ(kPatterns));
constexpr PatternIndex kIndex = index_patterns(kPatterns);

constexpr int kFrameChars = 4;  // start, C, K and stop
constexpr int kCheckModulus = 47;
constexpr int kMaxWeightOfC = 20, kMaxWeightOfK = 15;

bool starts_at(const Run* runs, int nRuns, int index) {
    return index + kElements + 1 < nRuns && has_code93_start_shape(runs + index);
}

bool code93_start_test(BarcodeState& state, GenericBarInfo& info) {
    if (!starts_at(info.runs, info.nRuns, info.index)) return false;
    VK_TRACE(state, "Passed basic tests\n");
    return true;
}

bool code93_start_passes(const BarcodeState&, const Candidate& candidate, int index) {
    return starts_at(candidate.runs, candidate.nRuns, index);
}

ReadStep code93_after_read(BarcodeState&, GenericBarInfo& info) {
    if (info.firstChar) return info.charValue == kStartStop ? ReadStep::kGoOn : ReadStep::kAbort;
    return info.charValue == kStartStop ? ReadStep::kStop : ReadStep::kGoOn;
}

// Whether the last of `values` is the check character of those before it.
bool ends_in_check(std::span<const uint8_t> values, int maxWeight) {
    const int count = static_cast<int>(values.size()) - 1;
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += values[count - 1 - i] * (1 + i % maxWeight);
    return sum % kCheckModulus == values.back();
}

bool code93_check_ck(std::span<const uint8_t> symbol) {
    return ends_in_check(symbol.subspan(1, symbol.size() - 3), kMaxWeightOfC) &&
           ends_in_check(symbol.subspan(1, symbol.size() - 2), kMaxWeightOfK);
}

bool code93_verify(BarcodeState&, GenericBarInfo& info) {
    if (info.charsRead <= kFrameChars) return false;
    const bool asRead = code93_check_ck(chars_read(info));
    if (!asRead && !code93_check_ck(alternatives_read(info))) return false;

    const auto symbol = asRead ? chars_read(info) : alternatives_read(info);
    Code93Shift shift = Code93Shift::kNone;
    for (const int value : symbol.subspan(1, symbol.size() - kFrameChars)) {
        if (value < kFirstShift) {
            info.value += code93_full_ascii_char(kCharacters[value], shift);
        } else if (value < kStartStop) {
            shift = static_cast<Code93Shift>(value - kFirstShift);
        }
    }
    return true;
}

bool code93_output(BarcodeState& state, GenericBarInfo& info) {
    ++info.index;  // the termination bar
    advance_end(info);
    return generic1d_report(state, info);
}

constexpr GenericSymbology kCode93 = {
    .elementsPerChar = kElements,
    .runsPerChar = kElements,
    .modulesPerChar = kModules,
    .startTestFunc = code93_start_test,
    .startPassesFunc = code93_start_passes,
    .afterReadFunc = code93_after_read,
    .verifyBarcodeFunc = code93_verify,
    .outputFunc = code93_output,
};

// Out of line, so that the many candidates turned down before it need no room for the reader's record. `start` is
// the run found by generic1d_find_start, where it was asked. Every read begins with the start character, and ends at
// every width offset where the first character read is another: the matcher takes none that generic1d_may_read_as
// rules out.
[[gnu::noinline]] int read_from_start(BarcodeState& state, const Candidate& candidate, std::optional<int> start) {
    GenericBarInfo info;
    generic1d_init(state, info, kCode93, "CODE93");
    info.patternTable = kPatterns;
    info.patternIndex = &kIndex;
    if (start && !generic1d_may_read_as(info, candidate.runs + *start, kStartStop)) return 0;
    return generic1d_run(state, info, candidate);
}

}  // namespace

int code93_read(BarcodeState& state, const Candidate& candidate) {
    if (!may_start_code93(candidate.runs + candidate.index)) return 0;
    // A read that comes to nothing at its start or its first character is shown step by step only by the trace.
    if (state.trace.stream) return read_from_start(state, candidate, std::nullopt);
    const int start = generic1d_find_start(state, kCode93, candidate);
    return start >= 0 ? read_from_start(state, candidate, start) : 0;
}

}  // namespace vemrak
