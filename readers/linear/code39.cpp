#include "readers/linear/code39.h"

#include "engine/report.h"
#include "engine/state.h"
#include "platform/run_lanes.h"
#include "readers/linear/code39_common.h"
#include "readers/linear/code39_decode.h"
#include "readers/linear/full_ascii.h"
#include "readers/linear/generic1d.h"

namespace vemrak {
namespace {

constexpr int kMinCharsWithoutEndTest = 10;  // so many between a start and a stop are no accident

void code39_before_read(BarcodeState& state, GenericBarInfo& info) {
    info.patternTable = kCode39Patterns;
    if (state.settings->Code39NeedStartStop) info.patternTable = info.patternTable.first(kCode39StartStop + 1);
}

// Only a black-and-white page has the sharp specks that the alternative match expects.
void retry_unknown_char(const BarcodeState& state, GenericBarInfo& info) {
    if (state.page.midTonesFound || info.adjustment < 0) return;
    const size_t length = kCode39Elements + info.adjustment;
    const int value = code39_alt_match(state, {info.runs + info.index, length});
    if (value == kNoChar) {
        ++info.unknownCount;
    } else {
        info.charValue = value;
    }
}

ReadStep code39_after_read(BarcodeState& state, GenericBarInfo& info) {
    info.patternTable = kCode39Patterns;
    if (!state.settings->Code39NeedStartStop) {
        return info.charValue == kUnknownChar ? ReadStep::kAbort : ReadStep::kGoOn;
    }
    if (info.firstChar) return info.charValue == kCode39StartStop ? ReadStep::kGoOn : ReadStep::kAbort;
    if (info.charValue == kUnknownChar) retry_unknown_char(state, info);
    return info.charValue == kCode39StartStop ? ReadStep::kStop : ReadStep::kGoOn;
}

bool ends_in_quiet_zone(GenericBarInfo& info) {
    if (info.quietWidth != 1 && info.quietWidth < 3 * info.runs[info.index - 1]) {
        info.quietWidth = 3 * info.runs[info.index - 2];
    }
    if (generic1d_end_pattern_test(info, {.quietMax = info.quietWidth, .lenient = true})) return true;

    // Barcode fonts draw a blank that follows the stop character as the space character.
    constexpr const Pattern& kSpace = kCode39Patterns[kCode39Characters.find(' ')];
    ++info.index;
    const bool ends = generic1d_end_pattern_test(info, {.modules = kSpace.modules,
                                                        .tolerance = info.match.moduleWidth / 2,
                                                        .quietMax = info.quietWidth,
                                                        .lenient = true});
    --info.index;
    return ends;
}

std::string to_text(std::span<const uint8_t> values) {
    std::string text;
    for (const size_t value : values) text += value == kUnknownChar ? kUnknownCharacter : kCode39Characters[value];
    return text;
}

bool code39_verify(BarcodeState& state, GenericBarInfo& info) {
    if (info.charsRead < kCode39MinChars) return false;
    const bool needStartStop = state.settings->Code39NeedStartStop;
    if ((!needStartStop || info.charsRead < kMinCharsWithoutEndTest) && !ends_in_quiet_zone(info)) return false;
    if (info.unknownCount > 0) info.flags |= kUnknownCharacters;

    info.value = to_text(needStartStop ? chars_read(info).subspan(1, info.charsRead - 2) : chars_read(info));
    // Nothing but unknown characters is no reading. Reported, it would keep the other readers from the candidate.
    if (std::ranges::all_of(info.value, [](char c) { return c == kUnknownCharacter; })) return false;
    if (!code39_apply_checksum(state, info.value)) return false;
    VK_TRACE(state, "Barcode value = %s\n", info.value.c_str());
    return true;
}

// Without a stop character, a character that fails is how a symbol ends.
bool code39_resync_allowed(BarcodeState& state, GenericBarInfo&) {
    return state.settings->Code39NeedStartStop;
}

void code39_trace_chars(BarcodeState& state, GenericBarInfo& info) {
    VK_TRACE(state, "Decodes to: %s\n", to_text(chars_read(info)).c_str());
}

constexpr GenericSymbology kCode39 = {
    .elementsPerChar = kCode39Elements,
    .runsPerChar = kCode39Runs,
    .modulesPerChar = kCode39Modules,
    .biWidth = true,
    .beforeReadFunc = code39_before_read,
    .startTestFunc = [](BarcodeState& state, GenericBarInfo& info) { return code39_start_test(state, info); },
    .afterReadFunc = code39_after_read,
    .verifyBarcodeFunc = code39_verify,
    .resyncTestFunc = code39_resync_allowed,
    .traceCharsFunc = code39_trace_chars,
};

// Between them, the start test, its retry and their requests for a retest look at the first four bars. Their shapes are
// weighed at once: lane k of the block from run j holds element j of the character that starts at run k, so the even
// lanes hold the four, and nearly every candidate of a page of text, which fails all four, costs no branch of its own.
bool has_start_shape_nearby(const Run* runs) {
    using namespace platform;
    constexpr uint32_t kBarLanes = 0b01010101;
    const auto element = [&](int j) { return load_runs8(runs + j); };
    // As has_code39_start_shape tells of each.
    const Runs8 narrowBars = lane_max(lane_max(element(0), element(2)), element(8));
    const Runs8 narrowSpaces = lane_max(lane_max(element(3), element(5)), element(7));
    const Lanes8 shaped = at_most(narrowBars, lane_min(element(4), element(6))) & at_most(narrowSpaces, element(1));
    return (lane_bits(shaped) & kBarLanes) != 0;
}

bool is_worth_reading(const BarcodeState& state, const Candidate& candidate) {
    if (candidate.symbolRuns < kCode39MinSymbolRuns || candidate.index + kCode39MinSymbolRuns > candidate.nRuns)
        return false;
    if (state.settings->Code39NeedStartStop) return has_start_shape_nearby(candidate.runs + candidate.index);
    // Read backwards, every character is another valid one, and no start character would tell.
    return state.pass.reversedLength == 0 || !state.pass.forwardEnabled;
}

// One code39_start_test at `index`, as far as its outcome goes. Where the start's shape fails outside a retest, the
// test moves the read on one bar, to `index`, and asks for a retest if the shape stands there.
bool passes_start_test(BarcodeState& state, const Run* runs, int& index) {
    if (state.settings->Code39NeedStartStop && !has_code39_start_shape(runs + index)) {
        if (state.pass.runningRetest) return false;
        index += 2;
        if (has_code39_start_shape(runs + index)) state.pass.retestMask |= kCode39Bit;
        return false;
    }
    return has_code39_start_widths(state, runs + index);
}

// Apart from code39_read, so that the many candidates turned away there do not pay for setting up this record.
[[gnu::noinline]] int read_with_generic_reader(BarcodeState& state, const Candidate& candidate) {
    GenericBarInfo info;
    generic1d_init(state, info, kCode39, code39_type_name(state));
    info.allowUnknown = state.settings->Code39NeedStartStop;
    info.handleReadErrorAsStop = !info.allowUnknown;
    info.mergedCheck = candidate.symbolRuns % kCode39Runs != kCode39Elements;
    return generic1d_run(state, info, candidate);
}

}  // namespace

bool code39_may_find_start(BarcodeState& state, const Candidate& candidate) {
    int index = candidate.index;
    if (passes_start_test(state, candidate.runs, index)) return true;
    // Unless the space after the first bar is a quiet zone, the generic reader tries once more one bar on.
    if (index + 2 >= candidate.nRuns || candidate.runs[index + 1] >= candidate.quietWidth) return false;
    index += 2;
    return passes_start_test(state, candidate.runs, index);
}

int code39_read(BarcodeState& state, const Candidate& candidate) {
    if (!is_worth_reading(state, candidate)) return 0;
    if (!state.settings->UseOld1DAlgorithms) return code39_decode(state, candidate);
    // A read whose start fails comes to nothing, and only the trace would show its steps.
    if (!state.trace.stream && !code39_may_find_start(state, candidate)) return 0;
    return read_with_generic_reader(state, candidate);
}

void _vk_fix_code39_extended(BarcodeState& state) {
    for (int i = 0; i < found_count_on_page(state); ++i) {
        BarcodeRecord& record = found_on_page(state, i);
        if (record.type == kCode39ExtendedType && !code39_full_ascii_in_place(record.value)) record.type = kCode39Type;
    }
}

}  // namespace vemrak
