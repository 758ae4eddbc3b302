#include "readers/linear/generic1d.h"

#include <algorithm>
#include <cmath>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/repeated_divisor.h"
#include "readers/linear/resync.h"

namespace vemrak {
namespace {

enum class ReadOutcome { kFailed, kVerifyFailed, kReported };

// Pixels added to every bar and taken from every space, in the order tried.
constexpr int kWidthOffsets[] = {0, +1, -1};

void generic1d_update_end(const BarcodeState& state, GenericBarInfo& info) {
    VK_TRACE(state, "Updating end position\n");
    info.totalCharPixels += std::max(0, advance_end(info));
    info.avgCharWidth = info.charsRead > 0 ? static_cast<float>(info.totalCharPixels) / info.charsRead
                                           : static_cast<float>(info.match.pitch);
}

void generic1d_append_char(BarcodeState& state, GenericBarInfo& info) {
    VK_TRACE(state, "Set pos table %d to %d (%d,%d)\n", info.charsRead % info.resyncChars, info.iEnd, info.charsRead,
             info.resyncChars);
    store_char(info, info.charValue, info.altChar);
    info.index += info.runsPerChar + info.adjustment;
    if (state.trace.stream && info.symbology->traceCharsFunc) info.symbology->traceCharsFunc(state, info);
}

// The first bar may be a speck in the quiet zone, so a start that fails is tried again one bar further on.
bool may_start_one_bar_on(const Run* runs, int nRuns, int quietWidth, int index) {
    return index + 2 < nRuns && runs[index + 1] < quietWidth;
}

bool find_start(BarcodeState& state, GenericBarInfo& info) {
    const auto startTest = info.symbology->startTestFunc;
    if (!startTest || startTest(state, info)) return true;
    if (!may_start_one_bar_on(info.runs, info.nRuns, info.quietWidth, info.index)) return false;
    info.index += 2;
    advance_end(info);
    info.startPos = info.iEnd;
    return startTest(state, info);
}

bool recover_on_other_line(BarcodeState& state, GenericBarInfo& info) {
    const GenericSymbology& symbology = *info.symbology;
    const bool allowed =
        symbology.resyncTestFunc ? symbology.resyncTestFunc(state, info) : info.charsRead > symbology.minCharsForResync;
    if (!allowed) return false;

    VK_TRACE(state, "Calling resync\n");
    const MatchHistory history = info.match;
    if (resync(state, info)) return true;
    VK_TRACE(state, "Resync failed\n");
    info.match = history;
    return false;
}

// Leaves the character at `index` in `charValue`.
bool read_next_char(BarcodeState& state, GenericBarInfo& info) {
    if (info.index > info.nRuns - info.elementsPerChar) {
        VK_TRACE(state, "End of scan line\n");
        info.charValue = info.altChar = kNoChar;
    } else {
        info.charValue = generic1d_char_check(state, info, info.index);
        if (info.charValue == kUnknownChar) ++info.unknownCount;
    }
    VK_TRACE(state, "generic1d_read_func: return value = %d (%d), iEnd = %d\n", info.charValue, info.altChar,
             info.iEnd);
    return info.charValue >= 0 || recover_on_other_line(state, info);
}

ReadStep take_char(BarcodeState& state, GenericBarInfo& info) {
    const GenericSymbology& symbology = *info.symbology;
    const ReadStep step = symbology.afterReadFunc ? symbology.afterReadFunc(state, info) : ReadStep::kGoOn;
    if (step == ReadStep::kAbort) {
        VK_TRACE(state, "afterReadFunc returned -1\n");
        return step;
    }
    VK_TRACE(state, "afterReadFunc returned %s\n", step == ReadStep::kStop ? "1 (stop)" : "0 (ok)");
    generic1d_append_char(state, info);
    if (step == ReadStep::kStop) return step;

    generic1d_update_end(state, info);
    VK_TRACE(state, "updatedInfo = 1\n");
    if (!symbology.checkEndSequenceFunc) return ReadStep::kGoOn;
    const ReadStep end = symbology.checkEndSequenceFunc(state, info);
    VK_TRACE(state, "checkEndSequenceFunc returned %d\n", static_cast<int>(end));
    return end;
}

// Returns whether the characters came to an end that the symbology accepts.
bool read_chars(BarcodeState& state, GenericBarInfo& info) {
    ReadStep step = ReadStep::kGoOn;
    info.brokeOffAt = -1;
    while (step == ReadStep::kGoOn) {
        if (!read_next_char(state, info)) {
            info.brokeOffAt = info.index;
            if (info.handleReadErrorAsStop) VK_TRACE(state, "handleReadErrorAsStop is set so stopping read\n");
            return info.handleReadErrorAsStop;
        }
        step = take_char(state, info);
    }
    return step == ReadStep::kStop;
}

ReadOutcome generic1d_read_barcode(BarcodeState& state, GenericBarInfo& info) {
    const GenericSymbology& symbology = *info.symbology;
    VK_TRACE(state, "generic1d_read_barcode: start, type = %s\n", info.typeName);
    if (symbology.beforeReadFunc) symbology.beforeReadFunc(state, info);
    if (!find_start(state, info) || !read_chars(state, info)) return ReadOutcome::kFailed;

    info.index -= info.runsPerChar - info.elementsPerChar;  // no gap follows the last character
    generic1d_update_end(state, info);
    if (info.unknownCount > info.charsRead / 2) {
        VK_TRACE(state, "Too many unknown characters\n");
        return ReadOutcome::kFailed;
    }

    VK_TRACE(state, "Calling verifyBarcodeFunc\n");
    if (!symbology.verifyBarcodeFunc(state, info)) {
        VK_TRACE(state, "Verification failed\n");
        return ReadOutcome::kVerifyFailed;
    }
    generic1d_update_end(state, info);
    VK_TRACE(state, "Barcode value is %s on rows %d, %d, pos %d, %d\n", info.value.c_str(), info.lhsRow, info.rhsRow,
             info.startPos, info.iEnd);
    if (!(symbology.outputFunc ? symbology.outputFunc : generic1d_report)(state, info)) {
        VK_TRACE(state, "The value was refused\n");
        return ReadOutcome::kFailed;
    }
    return ReadOutcome::kReported;
}

// In whole modules, and at least one, as the matcher measures the edges.
int edge_modules(int pixels, int modulesPerChar, int pitch) {
    return std::max(1, whole_modules(repeated_divisor(2 * pitch), pixels, modulesPerChar, pitch));
}

// The outer edges of a character read with nothing before it, at each width offset: its first element alone, and its
// last, a space, alone. 0 where the offset leaves an element no width.
struct OuterEdges {
    std::array<int, std::size(kWidthOffsets)> first{}, last{};
};

OuterEdges outer_edges(const Run* runs, int count, int modulesPerChar, int pitch) {
    OuterEdges outer;
    for (size_t k = 0; k < std::size(kWidthOffsets); ++k) {
        const int bar = runs[0] + kWidthOffsets[k], space = runs[count - 1] - kWidthOffsets[k];
        if (bar <= 0 || space <= 0) continue;
        outer.first[k] = edge_modules(bar, modulesPerChar, pitch);
        outer.last[k] = edge_modules(space, modulesPerChar, pitch);
    }
    return outer;
}

// Whether a pattern that misses the inner edges by `error` may score within the matcher's threshold at some offset,
// with the outer edges added: the matcher leaves them out only for a perfect fit.
bool may_score_within(const Pattern& pattern, int error, int count, const OuterEdges* outer) {
    if (error > kMaxEdgeError) return false;
    if (!outer || error == 0) return true;
    for (size_t k = 0; k < std::size(kWidthOffsets); ++k) {
        if (outer->first[k] == 0) continue;
        const int missed =
            std::abs(pattern.modules[count - 1] - outer->last[k]) + std::abs(pattern.modules[0] - outer->first[k]);
        if (error + missed <= kMaxEdgeError) return true;
    }
    return false;
}

// Whether a pattern of `table` misses the inner edges 1 to `count` - 1 of `edges`, and the `outer` ones if given, by
// no more than the matcher accepts, as far as `index` tells: without an index of the table, every pattern may.
bool any_pattern_near(std::span<const Pattern> table, const PatternIndex* index,
                      const std::array<int, kMaxElements>& edges, int count, const OuterEdges* outer) {
    if (!indexes(index, table)) return true;
    PatternSet near = patterns_near(index, table, edges.data(), count).near;
    bool found = false;
    for_each_pattern(near, [&](int p) {
        int error = 0;
        for (int k = 1; k < count; ++k) {
            const int miss = table[p].edges[k] - edges[k];
            error += miss * miss;
        }
        return found = may_score_within(table[p], error, count, outer);
    });
    return found;
}

// Whether the character at run `index`, after the `charsRead` characters before it, is unreadable at every width
// offset. An offset adds to each bar what it takes from the space beside it, so with as many bars as spaces it leaves
// the pitch of every character as it is, and a character's inner edges (a bar and a space together). The matcher turns
// down a character past the line's end, one narrower than its modules, one whose pitch strays from the previous
// character's, and one whose edges fit no pattern, or are wider than any. Of a character with none read before it,
// the outer edges count too.
bool unreadable_at_every_offset(const BarcodeState& state, const GenericBarInfo& info, int index) {
    const int count = info.elementsPerChar;
    if (index > info.nRuns - count) return true;
    const Run* runs = info.runs + index;
    const int modulesPerChar = info.symbology->modulesPerChar;
    const int pitch = sum_runs(runs, count);
    if (pitch < modulesPerChar) return true;
    const int prevPitch = info.match.prevPitch;
    const bool comparesPitch = info.charsRead > 0 && !state.settings->Code128Lenient;
    if (comparesPitch && 5 * std::abs(pitch - prevPitch) > prevPitch) return true;
    std::array<int, kMaxElements> edges{};
    for (int k = 1; k < count; ++k) {
        edges[k] = edge_modules(runs[k - 1] + runs[k], modulesPerChar, pitch);
        if (edges[k] > kMaxIndexedEdge) return true;
    }
    if (info.match.hasPrevious) return !any_pattern_near(info.patternTable, info.patternIndex, edges, count, nullptr);
    const OuterEdges outer = outer_edges(runs, count, modulesPerChar, pitch);
    return !any_pattern_near(info.patternTable, info.patternIndex, edges, count, &outer);
}

// Whether the reads at the other width offsets would fail as this one did, after it broke off. Where no bar is merged
// or split, they meet the same characters at the same runs, and break off at the one where this read did if not
// before: with no more characters read, too few to be looked for on another line and too few to verify.
bool other_offsets_fail_alike(const BarcodeState& state, const GenericBarInfo& info) {
    const GenericSymbology& symbology = *info.symbology;
    const bool sameCharacters = !info.mergedCheck && !symbology.biWidth && info.elementsPerChar % 2 == 0;
    const bool noResync = !symbology.resyncTestFunc && info.charsRead <= symbology.minCharsForResync;
    return info.brokeOffAt >= 0 && sameCharacters && noResync && info.charsRead < symbology.minCharsToVerify &&
           unreadable_at_every_offset(state, info, info.brokeOffAt);
}

bool has_quiet_zone(const GenericBarInfo& info, int space, int limit, bool lenient) {
    const auto isWide = [&](int run) { return width_on_line(info.runs, info.nRuns, run) >= limit; };
    return isWide(space) || (lenient && (isWide(space + 1) || isWide(space + 2)));
}

}  // namespace

void generic1d_init(const BarcodeState& state, GenericBarInfo& info, const GenericSymbology& symbology,
                    const char* typeName) {
    VK_TRACE(state, "generic1d_init\n");
    info.symbology = &symbology;
    info.typeName = typeName;
    info.elementsPerChar = symbology.elementsPerChar;
    info.runsPerChar = symbology.runsPerChar;
    info.readCharFunc = generic1d_char_check;
    info.mayReadCharFunc = symbology.biWidth ? nullptr : generic1d_may_read_as;
}

int generic1d_find_start(const BarcodeState& state, const GenericSymbology& symbology, const Candidate& candidate) {
    const auto passes = symbology.startPassesFunc;
    const int first = candidate.index;
    if (!passes || passes(state, candidate, first)) return first;
    const bool oneBarOn = may_start_one_bar_on(candidate.runs, candidate.nRuns, candidate.quietWidth, first) &&
                          passes(state, candidate, first + 2);
    return oneBarOn ? first + 2 : -1;
}

int generic1d_run(BarcodeState& state, GenericBarInfo& info, const Candidate& candidate) {
    for (const int widthOffset : kWidthOffsets) {
        resync_init(state, info, candidate);
        info.widthOffset = widthOffset;
        const ReadOutcome outcome = generic1d_read_barcode(state, info);
        if (outcome == ReadOutcome::kFailed) break;
        if (outcome == ReadOutcome::kReported) {
            state.pass.barEnd = last_run_of_symbol(candidate, info);
            return 1;
        }
        // A trace is to show every read.
        if (!state.trace.stream && other_offsets_fail_alike(state, info)) break;
    }
    return 0;
}

bool generic1d_end_pattern_test(GenericBarInfo& info, const EndPattern& pattern) {
    const int end = info.index + static_cast<int>(pattern.modules.size());
    if (end > info.nRuns) return false;

    const float moduleWidth = info.match.moduleWidth;
    const Run* run = info.runs + info.index;
    for (const int modules : pattern.modules) {
        if (std::abs(*run++ - modules * moduleWidth) > pattern.tolerance * moduleWidth) return false;
    }
    const int limit = info.quietWidth != 0 ? std::min(info.quietWidth, pattern.quietMax) : pattern.quietMax;
    if (!has_quiet_zone(info, end, limit, pattern.lenient)) return false;
    info.index = end - 1;
    return true;
}

bool generic1d_report(BarcodeState& state, GenericBarInfo& info) {
    return _vk_add_1d_bar_code(state, info.value, info.typeName, info.lhsRow, info.rhsRow, info.startPos, info.iEnd,
                               info.flags) >= 0;
}

}  // namespace vemrak
