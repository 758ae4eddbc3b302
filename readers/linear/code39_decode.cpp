#include "readers/linear/code39_decode.h"

#include <cmath>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/code39_char.h"
#include "readers/linear/code39_common.h"
#include "readers/linear/resync.h"

namespace vemrak {
namespace {

constexpr int kMaxSymbolChars = 510;
constexpr char kStartStop = kCode39Characters[kCode39StartStop];

// In `altText`, an unknown character has what the alternative match made of it, or kNoChar if its bars were merged.
constexpr auto kNotMatched = static_cast<uint8_t>(kNoChar);

void trace_match(const BarcodeState& state, const BarInfo& info) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "match_char = %d, adjustment = %d, runs = ", info.charValue, -info.adjustment);
    for (int k = 0; k < kCode39Elements; ++k) VK_TRACE(state, "<%d> ", info.runs[info.index + k]);
    VK_TRACE(state, "XXXXXXXX\n");
}

// Follows the average character width, and returns false when it jumps.
bool update_average(BarInfo& info, int totalPixels) {
    if (info.charsRead < 2) return true;
    const float average = static_cast<float>(totalPixels) / info.charsRead;
    if (std::abs(info.avgCharWidth - average) > info.avgCharWidth / 2) return false;
    info.avgCharWidth = average;
    return true;
}

// Appends the character at `index`, known or not, and moves past its gap. Returns false when the symbol ends before it.
bool read_next_char(BarcodeState& state, Code39BarInfo& info) {
    info.charValue = code39_match_char(state, info, info.index);
    trace_match(state, info);
    if (info.resyncWanted && !resync(state, info)) return false;

    int alternative = kNoChar;
    if (info.charValue == kNoChar || info.charValue == kUnknownChar) {
        if (info.index + kCode39Runs >= info.nRuns) return false;
        if (info.adjustment >= 0) alternative = code39_match_split_char(state, info, info.index);
        info.charValue = kUnknownChar;
        info.flags |= kUnknownCharacters;
    }
    VK_TRACE(state, "Found char %c\n", info.charValue);
    store_char(info, info.charValue, alternative);
    info.index += kCode39Runs + info.adjustment;
    return true;
}

bool gap_is_on_line(const BarInfo& info) {
    return info.index - 1 < info.nRuns;
}

// Returns false when the runs are no Code 39 symbol.
bool read_chars(BarcodeState& state, Code39BarInfo& info) {
    const bool needStartStop = state.settings->Code39NeedStartStop;
    int totalPixels = 0;
    while (info.charsRead <= kMaxSymbolChars) {
        totalPixels += advance_end(info);
        if (!update_average(info, totalPixels) || !read_next_char(state, info)) return true;
        if (!needStartStop) {
            if (gap_is_on_line(info) && info.runs[info.index - 1] > info.quietWidth) return true;
        } else if (info.charsRead == 1) {
            if (info.charValue != kStartStop) return false;
        } else if (info.charValue == kStartStop) {
            return true;
        }
    }
    return false;
}

// Puts in what the alternative match read, and returns whether enough is known. A character on which it failed as well
// counts twice.
bool resolve_unknown_chars(BarInfo& info) {
    int unknownCount = 0;
    for (int i = 0; i < info.charsRead; ++i) {
        if (info.text[i] != kUnknownChar) continue;
        unknownCount += info.altText[i] == kUnknownChar ? 2 : 1;
        if (info.altText[i] != kNotMatched) info.text[i] = info.altText[i];
    }
    return unknownCount <= info.charsRead / 2;
}

// A quiet zone, perhaps with a speck in it, or the space character that barcode fonts draw for a trailing blank.
bool stop_ends_symbol(BarcodeState& state, Code39BarInfo& info) {
    const int gap = info.index - 1;
    if (info.quietWidth != 1 && info.quietWidth < 3 * info.runs[gap]) info.quietWidth = 3 * info.runs[gap - 1];
    for (int after = gap; after <= gap + 2; ++after) {
        if (width_on_line(info.runs, info.nRuns, after) >= info.quietWidth) return true;
    }
    return code39_match_char(state, info, info.index) == ' ';
}

void report_if_valid(BarcodeState& state, Code39BarInfo& info) {
    info.iEnd += distance_between_runs(info, info.markIndex, info.index - 1);
    std::string text(text_read(info));
    if (state.settings->Code39NeedStartStop) {
        if (!stop_ends_symbol(state, info)) return;
        text = text.substr(1, text.size() - 2);
    } else {
        if (width_on_line(info.runs, info.nRuns, info.index - 1) < info.quietWidth) return;
        VK_TRACE(state, "Found string %s at %d %d %d\n", text.c_str(), info.lhsRow, info.startPos, info.iEnd);
    }
    if (!code39_apply_checksum(state, text)) return;
    if (state.pass.retestMask != 0) info.flags |= kDoubtful;
    _vk_add_1d_bar_code(state, text, code39_type_name(state), info.lhsRow, info.rhsRow, info.startPos, info.iEnd,
                        info.flags);
}

}  // namespace

int code39_decode(BarcodeState& state, const Candidate& candidate) {
    Code39BarInfo info;
    resync_init(state, info, candidate);
    info.elementsPerChar = kCode39Elements;
    info.runsPerChar = kCode39Runs;
    info.readCharFunc = code39_match_char;
    VK_TRACE(state, "Start of Code 39 module\n");
    if (!code39_start_test(state, info) || !read_chars(state, info) || info.charsRead < kCode39MinChars) return 0;

    if (state.settings->Code39NeedStartStop && text_read(info).back() != kStartStop) {
        VK_TRACE(state, "No end char, count = %d\n", info.charsRead);
        _vk_add_1d_bar_code(state, text_read(info).substr(1), "UNREAD", info.lhsRow, info.rhsRow, info.startPos,
                            info.iEnd, kUnread);
        return 0;
    }
    if (!resolve_unknown_chars(info)) return 0;
    report_if_valid(state, info);
    return 1;
}

}  // namespace vemrak
