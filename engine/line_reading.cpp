#include "engine/line_reading.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/dispatcher.h"
#include "engine/line_buffers.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/state.h"

namespace vemrak {
namespace {

constexpr int kFewestRuns = 20, kFewestRunsOfShortValues = 17;
constexpr int kSecondChanceInterval = 12;
constexpr int kSecondChanceSpace = 2;
constexpr int kThoroughDataMatrixSearch = 3;

// Thresholds in percent of a line's range, in an order that lets neighbouring lines try very different ones.
constexpr int kSliceValues[] = {7, 53, 92, 15, 46, 84, 23, 38, 69, 30, 61, 76};
// Each colour level reads a line at the table positions up to its entry here.
constexpr int kSliceEnds[] = {1, 3, 6, 9, 12};

int fewest_runs(const BarcodeSettings& settings) {
    if (settings.ReadPatchCodes || settings.ReadDataMatrix || settings.ReadQRCode || settings.ReadShortCode128)
        return 1;
    return settings.MinLength <= 3 ? kFewestRunsOfShortValues : kFewestRuns;
}

int dispatch_both_ways(BarcodeState& state, int row, Run* runs, int count) {
    int result = 0;
    if (state.pass.forwardEnabled) {
        select_reading(state, false);
        result = _vk_process_runs(state, row, runs, count);
    }
    if (state.pass.backwardEnabled) {
        reverse_runs(runs, count);
        select_reading(state, true);
        if (const int backwards = _vk_process_runs(state, row, runs, count)) result = backwards;
    }
    return result;
}

// Now and then a line is read again with its one-pixel spaces closed, in case white specks have split its bars. Where
// there was no such space and the first reading left nothing, the second would be the first again.
int read_second_chance(BarcodeState& state, int row, Run* runs, int count, bool firstLeftNothing) {
    const int merged = merge_narrow_runs(runs, count, kSecondChanceSpace);
    if (merged == count && firstLeftNothing) return 0;
    return merged >= kFewestRuns || state.settings->ReadPatchCodes ? dispatch_both_ways(state, row, runs, merged) : 0;
}

int _vk_process_row_runs(BarcodeState& state, LineReader& reader, int row) {
    const BarcodeSettings& settings = *state.settings;
    Run *const runs = reader.runs.get(), *const spare = reader.spareRuns.get();
    select_reading(state, false);
    state.pass.lineThreshold = 0;
    int count = _vk_extract_line_runs(state, line_of_row(state, row), runs, false);
    count = merge_narrow_runs(runs, count, settings.MinSpaceBarWidth);

    if ((settings.ReportUnreadBarcodes & kReportUnreadLinear) && count > 0) {
        std::copy_n(runs, count, spare);
        track_unread_regions(state, reader.unreadRegions, row, spare, count);
    }
    track_line(state, row, runs, count);
    if (count < fewest_runs(settings)) return 0;

    const bool secondChance = row % kSecondChanceInterval == 0 && settings.MinSpaceBarWidth == 0;
    if (secondChance) std::copy_n(runs, count + kRunSlack + 1, spare);
    VK_TRACE(state, "\n\nRuns for row %d = ", row);
    trace_runs(state, runs, count);
    const LineTrail before = line_trail(state);
    const int result = dispatch_both_ways(state, row, runs, count);
    if (!secondChance) return result;
    // The trace names every reading, so it gets the second one in any case.
    const bool leftNothing =
        result == 0 && line_trail(state) == before && !state.trace.stream && readers_keep_nothing(settings);
    const int secondResult = read_second_chance(state, row, spare, count, leftNothing);
    return secondResult ? secondResult : result;
}

int colour_levels(const BarcodeState& state) {
    if (state.settings->ColorThreshold) return 1;
    const int levels = state.settings->ColorProcessingLevel - (state.pass.skewSlope != 0);
    return std::clamp<int>(levels, 1, std::size(kSliceEnds));
}

// A walk reads a row at several thresholds and both ways, and then mostly steps on as it came: the row after it is
// asked for while this one is read, rather than waited for when it is first cut.
void fetch_next_row(BarcodeState& state, int row) {
    const int last = std::exchange(state.lines->lastWalkedRow, row);
    if (last >= 0 && last != row) fetch_grey_line(state, line_of_row(state, 2 * row - last));
}

int read_grey_slices(BarcodeState& state, LineReader& reader, int row) {
    Pass& pass = state.pass;
    pass.plainLine = false;
    const int levels = colour_levels(state);
    for (int level = 1, slice = 0; level <= levels; ++level) {
        pass.colorLevel = static_cast<int16_t>(level);
        for (; slice < kSliceEnds[level - 1]; ++slice) {
            pass.sliceValue = kSliceValues[std::abs(row + slice) % std::ssize(kSliceValues)];
            if (const int result = _vk_process_row_runs(state, reader, row)) return result;
        }
    }
    return 0;
}

}  // namespace

LineTrail line_trail(const BarcodeState& state) {
    const Pass& pass = state.pass;
    return {state.results->reports, pass.retestMask, pass.code128LastRow, pass.code128RowStreak};
}

void select_reading(BarcodeState& state, bool backwards) {
    Pass& pass = state.pass;
    pass.reversedLength = backwards ? pass.lineLength : 0;
    if (pass.kind == kHorizontalPass) {
        pass.direction = backwards ? kLeftward : kRightward;
    } else {
        pass.direction = backwards ? kUpward : kDownward;
    }
}

int _vk_process_row(BarcodeState& state, LineReader& reader, int row) {
    state.pass.plainLine = true;
    state.pass.colorLevel = 0;
    if (state.page.bitmap.bitsPixel == 1) return _vk_process_row_runs(state, reader, row);
    fetch_next_row(state, row);

    // The DataMatrix finder search needs one threshold from line to line.
    if (state.settings->ReadDataMatrix && state.settings->DataMatrixSearchLevel >= kThoroughDataMatrixSearch) {
        state.pass.sliceValue = 50;
        _vk_process_row_runs(state, reader, row);
    }
    return read_grey_slices(state, reader, row);
}

}  // namespace vemrak
