#include "readers/linear/code93.h"

#include <string_view>

#include "engine/state.h"
#include "readers/linear/full_ascii.h"
#include "readers/linear/generic1d.h"

namespace vemrak {
namespace {

constexpr int kElements = 6;
constexpr int kModules = 9;

// By value: the characters, the four shifts, the start and stop character, and that read backwards.
constexpr Pattern kPatterns[] = {
    131112, 111213, 111312, 111411, 121113, 121212, 121311, 111114, 131211, 141111, 211113, 211212, 211311,
    221112, 221211, 231111, 112113, 112212, 112311, 122112, 132111, 111123, 111222, 111321, 121122, 131121,
    212112, 212211, 211122, 211221, 221121, 222111, 112122, 112221, 122121, 123111, 121131, 311112, 311211,
    321111, 112131, 113121, 211131, 121221, 312111, 311121, 122211, 111141, 114111,
};
constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr int kFirstShift = 43;
constexpr int kStartStop = 47;
static_assert(kCharacters.size() == kFirstShift && std::size(kPatterns) == kStartStop + 2);
static_assert(every_pattern_spans(kPatterns, kModules) && all_patterns_differ(kPatterns));
constexpr PatternIndex kIndex = index_patterns(kPatterns);

constexpr int kFrameChars = 4;  // start, C, K and stop
constexpr int kCheckModulus = 47;
constexpr int kMaxWeightOfC = 20, kMaxWeightOfK = 15;

bool code93_start_test(BarcodeState& state, GenericBarInfo& info) {
    if (info.index + kElements + 1 >= info.nRuns || !has_code93_start_shape(info.runs + info.index)) return false;
    VK_TRACE(state, "Passed basic tests\n");
    return true;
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
    .afterReadFunc = code93_after_read,
    .verifyBarcodeFunc = code93_verify,
    .outputFunc = code93_output,
};

// Out of line, so that the many candidates turned down before it need no room for the reader's record.
[[gnu::noinline]] int read_from_start(BarcodeState& state, const Candidate& candidate) {
    GenericBarInfo info;
    generic1d_init(state, info, kCode93, "CODE93");
    info.patternTable = kPatterns;
    info.patternIndex = &kIndex;
    return generic1d_run(state, info, candidate);
}

}  // namespace

int code93_read(BarcodeState& state, const Candidate& candidate) {
    return may_start_code93(candidate.runs + candidate.index) ? read_from_start(state, candidate) : 0;
}

}  // namespace vemrak
