#include "readers/linear/resync.h"

#include <bit>
#include <cstdlib>
#include <utility>

#include "engine/report.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "platform/run_lanes.h"

namespace vemrak {
namespace {

// The stretch that is searched reaches so many characters beyond those to be found again.
constexpr int kCharsAhead = 4;

enum class Alignment {
    kNothing,
    kSequenceOnly,  // the known characters are there, but the next one is unreadable on this line too
    kAligned,
};

// One search for the last `resyncChars` characters.
struct Search {
    int firstWanted = 0;  // in `text`
    int position = 0;     // of that character on the line that the read is leaving
    int tolerance = 0;
    int windowStart = 0, windowEnd = 0;
    RunArray runs;  // of the line being tried; borrowed, and handed on to the read when it goes on there
};

// What trying other lines disturbs.
struct Cursor {
    const Run* runs;
    int nRuns, index, markIndex, iEnd, altChar, adjustment, charWidth;
};

Cursor save_cursor(const BarInfo& info) {
    return {info.runs, info.nRuns,   info.index,      info.markIndex,
            info.iEnd, info.altChar, info.adjustment, info.charWidth};
}

void restore_cursor(BarInfo& info, const Cursor& saved) {
    info.runs = saved.runs;
    info.nRuns = saved.nRuns;
    info.index = saved.index;
    info.markIndex = saved.markIndex;
    info.iEnd = saved.iEnd;
    info.altChar = saved.altChar;
    info.adjustment = saved.adjustment;
    info.charWidth = saved.charWidth;
}

Search plan_search(BarcodeState& state, const BarInfo& info) {
    const int firstWanted = info.charsRead - info.resyncChars;
    const int position = info.posTable[firstWanted % info.resyncChars];
    const auto start = static_cast<float>(position);
    return {.firstWanted = firstWanted,
            .position = position,
            .tolerance = static_cast<int>(info.avgCharWidth / 2),
            .windowStart = std::max(0, static_cast<int>(start - info.avgCharWidth)),
            .windowEnd = static_cast<int>(start + (info.resyncChars + kCharsAhead) * info.avgCharWidth),
            .runs = borrow_run_array(state)};
}

// The runs of `row` from the window's start to `end`, or to the end of the line where that is -1, in `search.runs`.
std::span<const Run> cut_line(BarcodeState& state, Search& search, int row, int end) {
    const int count =
        _vk_extract_runs(state, line_of_row(state, row), search.runs.get(), false, search.windowStart, end);
    return {search.runs.get(), static_cast<size_t>(count & ~1)};
}

void load_line(BarcodeState& state, BarInfo& info, Search& search, int row, int end) {
    const std::span<const Run> line = cut_line(state, search, row, end);
    info.runs = line.data();
    info.nRuns = static_cast<int>(line.size());
    info.markIndex = 0;
    info.iEnd = 0;
}

// Reads the character at run `index`, and leaves its position in `iEnd`.
int read_at(BarcodeState& state, BarInfo& info, int index, bool isFirstChar) {
    VK_TRACE(state, "j = %d ", index);
    info.index = index;
    advance_end(info);
    info.firstChar = isFirstChar;
    const int value = info.readCharFunc(state, info, index);
    info.firstChar = false;
    VK_TRACE(state, "ch = %d, altCh = %d ", value, info.altChar);
    return value;
}

// Tries the characters that start at run `phase` and at every `runsPerChar` runs after it.
Alignment search_phase(BarcodeState& state, BarInfo& info, const Search& search, int phase) {
    const uint8_t* wanted = &info.text[search.firstWanted];
    Alignment outcome = Alignment::kNothing;
    int matched = 0;
    for (int j = phase; j <= info.nRuns - info.elementsPerChar; j += info.runsPerChar + info.adjustment) {
        int value = read_at(state, info, j, matched == 0 && search.firstWanted == 0);
        if (matched < info.resyncChars && info.altChar == wanted[matched]) value = info.altChar;

        const int shift = info.iEnd - search.position;
        if (value < 0 || shift < -search.tolerance) matched = 0;
        if (matched == 0 && shift > search.tolerance) break;

        if (value < 0 || value == kUnknownChar) {
            matched = 0;
        } else if (matched == info.resyncChars) {
            info.charValue = value;
            return Alignment::kAligned;
        } else if (matched > 0 && value == wanted[matched]) {
            ++matched;
        } else {
            matched = value == wanted[0] && std::abs(shift) < search.tolerance ? 1 : 0;
        }
        if (matched == info.resyncChars) outcome = Alignment::kSequenceOnly;
    }
    return outcome;
}

// Moves along a line just loaded to the first bar that reaches beyond pixel `position`. Returns whether there are still
// the runs for a character.
bool seek_bar(BarInfo& info, int position) {
    for (info.index = 1; info.index + info.elementsPerChar <= info.nRuns; info.index += 2) {
        advance_end(info);
        if (info.iEnd + info.runs[info.index] > position) return true;
    }
    return false;
}

Alignment search_window(BarcodeState& state, BarInfo& info, const Search& search) {
    if (!seek_bar(info, search.windowStart)) return Alignment::kNothing;
    VK_TRACE(state, "Resync to %d at pos = %d\n", search.firstWanted, search.position);
    const int firstBar = info.index;
    for (int phase = firstBar; phase < std::min(firstBar + info.runsPerChar, info.nRuns); phase += 2) {
        VK_TRACE(state, "\ni = %d at pos = %d\n", phase, sum_runs(info.runs, phase));
        const Alignment outcome = search_phase(state, info, search, phase);
        if (outcome != Alignment::kNothing) return outcome;
    }
    return Alignment::kNothing;
}

Alignment resync_align(BarcodeState& state, BarInfo& info, Search& search, int offset) {
    VK_TRACE(state, "Resync pos: %d, count %d, resync chars %d, postable %d and %d\n", search.position, info.charsRead,
             info.resyncChars, info.posTable[0], info.posTable[1]);
    const int row = info.rhsRow - offset;
    load_line(state, info, search, row, search.windowEnd);
    VK_TRACE(state, "Resync length is %d\n", info.nRuns);
    const Alignment outcome = search_window(state, info, search);
    if (outcome != Alignment::kAligned) return outcome;

    // The read goes on along the whole rest of this line: the edge of the window would pass for a quiet zone.
    const int position = info.iEnd;
    load_line(state, info, search, row, -1);
    if (!seek_bar(info, position)) return Alignment::kSequenceOnly;

    info.ownedRuns = std::move(search.runs);
    info.flags |= kResynchronised;
    info.lastResyncCount = info.charsRead;
    info.rhsRow = row;
    info.resyncStride = offset;
    VK_TRACE(state, "Resync success - new row is %d\n", row);
    return Alignment::kAligned;
}

// Moves away from the line in steps of ResyncRows, for as long as the symbol is still there.
bool search_one_side(BarcodeState& state, BarInfo& info, Search& search, int side) {
    const int step = side * state.settings->ResyncRows;
    const int minResyncs = state.settings->MinResyncs;
    const int reach = state.pass.lineCount + state.pass.lineLength;  // of a skewed line that still meets the page
    Alignment outcome = Alignment::kNothing;
    for (int k = 1; step != 0 && std::abs(k * step) <= reach; ++k) {
        const int offset = k * step;
        if (offset != info.resyncStride) {
            VK_TRACE(state, "%s i, Trying %d with iRow %d\n", side < 0 ? "Negative" : "Positive", offset, info.rhsRow);
            outcome = resync_align(state, info, search, offset);
            if (outcome == Alignment::kAligned) return true;
        }
        const bool foundSequence = outcome == Alignment::kSequenceOnly;
        VK_TRACE(state, "abs(i) = %d, minResyncs = %d, foundSequence = %d\n", k, minResyncs, foundSequence);
        if ((!foundSequence && k + 1 >= minResyncs) || _vk_check_timeout(state)) break;
    }
    return false;
}

// Whether the characters from run `index` of `line` on may read as the wanted ones, one after the other.
bool may_read_wanted(const BarInfo& info, const Search& search, std::span<const Run> line, int index) {
    const int count = static_cast<int>(line.size());
    for (int k = 0; k < info.resyncChars; ++k, index += info.runsPerChar) {
        if (index + info.elementsPerChar > count) return false;
        if (!info.mayReadCharFunc(info, &line[index], info.text[search.firstWanted + k])) return false;
    }
    return true;
}

// Whether the search of `line`'s window may find the wanted characters. It takes a character for the first of them
// only at a bar that starts within the tolerance of that one's place, and then the characters that follow it, each
// `runsPerChar` runs on, for the others; and only where `mayReadCharFunc` allows.
bool may_find_wanted(const BarInfo& info, const Search& search, std::span<const Run> line) {
    const int count = static_cast<int>(line.size());
    int start = count > 0 ? line[0] : 0;  // of the bar at `index`
    for (int index = 1; index + info.elementsPerChar <= count; index += 2) {
        if (start >= search.position + search.tolerance) return false;
        if (start > search.position - search.tolerance && may_read_wanted(info, search, line, index)) return true;
        start += line[index] + line[index + 1];
    }
    return false;
}

// The row offsets that search_lines tries in turn where no line holds the wanted characters, as far as its window
// shows: search_one_side then goes no further than MinResyncs asks, on either side.
template <typename Visit>
void for_each_line_searched(const BarcodeState& state, const BarInfo& info, Visit visit) {
    if (info.resyncStride != 0) visit(info.resyncStride);
    const int step = state.settings->ResyncRows;
    const int reach = state.pass.lineCount + state.pass.lineLength;
    const int lines = std::max(1, state.settings->MinResyncs - 1);
    for (const int side : {-1, +1}) {
        for (int k = 1; step != 0 && k <= lines && std::abs(k * step) <= reach; ++k) {
            if (side * k * step != info.resyncStride) visit(side * k * step);
        }
    }
}

// Whether some line that search_lines would try may hold the wanted characters. Where none does, every line gives
// nothing, whatever the reads along it leave for the next, and the search fails.
bool some_line_may_align(BarcodeState& state, const BarInfo& info, Search& search) {
    bool may = false;
    for_each_line_searched(state, info, [&](int offset) {
        may = may || may_find_wanted(info, search, cut_line(state, search, info.rhsRow - offset, search.windowEnd));
    });
    return may;
}

bool search_lines(BarcodeState& state, BarInfo& info, Search& search) {
    if (info.resyncStride != 0) {
        VK_TRACE(state, "resyncStride already set, Trying %d with iRow %d\n", info.resyncStride, info.rhsRow);
        if (resync_align(state, info, search, info.resyncStride) == Alignment::kAligned) return true;
    }
    return search_one_side(state, info, search, -1) || search_one_side(state, info, search, +1);
}

bool search_other_lines(BarcodeState& state, BarInfo& info) {
    Search search = plan_search(state, info);
    // Each character tried costs a match, and most searches meet none that they could take for the ones wanted; the
    // trace is to show every one.
    const bool worthSearching = state.trace.stream || !info.mayReadCharFunc || some_line_may_align(state, info, search);
    const bool found = worthSearching && search_lines(state, info, search);
    give_back_run_array(state, std::move(search.runs));  // null where the read took it
    return found;
}

// Eight at a time; the last eight may reach back over runs seen already, as a run seen twice changes nothing.
Run narrowest_run(std::span<const Run> runs) {
    using namespace platform;
    if (runs.size() < kRunLanes) return std::ranges::min(runs);
    const Run* last = runs.data() + runs.size() - kRunLanes;
    Runs8 narrowest = load_runs8(last);
    for (const Run* block = runs.data(); block < last; block += kRunLanes) {
        narrowest = lane_min(narrowest, load_runs8(block));
    }
    return static_cast<Run>(fold_lanes(narrowest, lane_min));
}

// The place in `runs` of the one run that is `width` wide; -1 when there is none, or more than one. Eight at a time,
// the search stops at the second. The last eight may reach back over runs seen already, and leave out their lanes.
int place_of_only_run_as_wide(std::span<const Run> runs, Run width) {
    using namespace platform;
    const int count = static_cast<int>(runs.size());
    if (count < kRunLanes) {
        const auto first = std::ranges::find(runs, width);
        if (first == runs.end() || std::find(first + 1, runs.end(), width) != runs.end()) return -1;
        return static_cast<int>(first - runs.begin());
    }
    const Runs8 wanted = splat_runs8(width);
    const auto lanes_at = [&](int block) {
        return lane_bits(reinterpret_cast<Lanes8>(load_runs8(runs.data() + block) == wanted));
    };
    int place = -1;
    // False at a second run.
    const auto take = [&](int block, uint32_t lanes) {
        if (lanes == 0) return true;
        if (place >= 0 || (lanes & (lanes - 1)) != 0) return false;
        place = block + std::countr_zero(lanes);
        return true;
    };
    int next = 0;
    for (; next + kRunLanes <= count; next += kRunLanes) {
        if (!take(next, lanes_at(next))) return -1;
    }
    if (next < count) {
        const int last = count - kRunLanes;
        if (!take(last, lanes_at(last) & ~0U << (next - last))) return -1;
    }
    return place;
}

void trace_chars_read(const BarcodeState& state, const BarInfo& info) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "Resync for <%.*s>\n", info.charsRead, text_read(info).data());
    for (int i = 0; i < info.charsRead; ++i) VK_TRACE(state, "%d(%d) ", info.text[i], info.altText[i]);
    VK_TRACE(state, "\n");
}

}  // namespace

void resync_init(const BarcodeState& state, BarInfo& info, const Candidate& candidate, int minResyncChars) {
    info.runs = candidate.runs;
    info.nRuns = candidate.nRuns;
    info.quietWidth = candidate.quietWidth;
    info.symbolStart = info.index = info.markIndex = candidate.index;
    info.symbolRuns = candidate.symbolRuns;
    info.startPos = info.iEnd = candidate.pos;
    info.lhsRow = info.rhsRow = candidate.row;
    info.flags = 0;
    info.altChar = kNoChar;
    info.adjustment = 0;
    info.firstChar = true;
    info.avgCharWidth = 0;
    info.charsRead = 0;
    info.resyncChars = std::clamp<int>(state.settings->ResyncChars, minResyncChars, kMaxResyncChars);
    info.resyncStride = 0;
    info.lastResyncCount = 0;
}

bool resync(BarcodeState& state, BarInfo& info) {
    VK_TRACE(state, "Resync 1, start = %d\nResync 2\n", info.firstChar);
    if (!state.settings->SkewedLinear) return false;
    VK_TRACE(state, "Resync 3\n");
    trace_chars_read(state, info);
    if (info.charsRead == info.lastResyncCount || info.charsRead < info.resyncChars) return false;
    if (_vk_near_found_bar_code(state, info.iEnd, info.rhsRow)) return false;

    const Cursor saved = save_cursor(info);
    if (search_other_lines(state, info)) return true;
    restore_cursor(info, saved);
    return false;
}

int resync_smallest_speck(const Run* runs, int nRuns, int index, int symbolRuns) {
    const int count = std::min(symbolRuns, nRuns - index);
    if (count < 2) return -1;
    const std::span symbol(runs + index, static_cast<size_t>(count));
    const Run smallest = narrowest_run(symbol);
    if (symbol[0] == smallest) return -1;
    const int place = place_of_only_run_as_wide(symbol, smallest);
    if (place < 0) return -1;
    const int speck = index + place;
    return speck + 1 < nRuns ? speck : -1;
}

bool resync_prune_smallest(BarInfo& info) {
    const int speck = resync_smallest_speck(info.runs, info.nRuns, info.index, info.symbolRuns);
    if (speck < 0) return false;

    RunArray pruned = std::make_unique<Run[]>(info.nRuns + kRunSlack);
    copy_pruned_runs(info.runs, speck, 0, std::span(pruned.get(), static_cast<size_t>(info.nRuns - 1)));
    info.ownedRuns = std::move(pruned);
    info.runs = info.ownedRuns.get();
    info.nRuns -= 2;
    info.symbolRuns -= 2;
    return true;
}

}  // namespace vemrak
