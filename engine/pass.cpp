#include "engine/pass.h"

#include <algorithm>

#include "engine/line_buffers.h"
#include "engine/line_reading.h"
#include "engine/progress.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/time_out.h"
#include "engine/worker_slots.h"

namespace vemrak {
namespace {

constexpr int kFewestLines = 4;
constexpr int kEdgeLines = 3;
constexpr int kBurstLines = 10;
constexpr int kNarrowestQuietZone = 10;
constexpr int kSlopeCounts[] = {0, 2, 6, 8, 10, 16};  // by SkewTolerance
constexpr int kSlopesBesideHorizontalPass = 10;

struct Walk {
    LineReader reader;
    bool topDown = false;
    int burst = 0;  // after a hit, so many lines are read without skipping
};

bool must_end(BarcodeState& state) {
    return _vk_check_timeout(state) || _vk_should_stop(state);
}

// Calls `visit` with the lines `first` to `last`, or `last` to `first`, until the pass must end.
template <typename Visit>
void for_each_line(BarcodeState& state, int first, int last, bool descending, Visit visit) {
    for (int i = 0; i <= last - first && !must_end(state); ++i) visit(descending ? last - i : first + i);
}

// Reads a line if it is due. The gentlest slope is also read at half its steepness.
void visit_line(BarcodeState& state, Walk& walk, int line, int jump) {
    if (line % std::max(jump, 1) == 0 || walk.burst > 0) {
        if (_vk_process_row(state, walk.reader, line_of_row(state, line))) walk.burst = kBurstLines;
        if (std::abs(state.pass.skewSlope) == 1) {
            state.pass.skewHalfStep = true;
            if (_vk_process_row(state, walk.reader, line_of_row(state, line))) walk.burst = kBurstLines;
            state.pass.skewHalfStep = false;
        }
    }
    walk.burst = std::max(walk.burst - 1, 0);
}

// Reads a row and, if it shows something new, those around it.
void probe_row(BarcodeState& state, LineReader& reader, int row, int step) {
    const size_t known = state.results->records.size();
    _vk_process_row(state, reader, row);
    if (state.results->records.size() == known) return;
    for (int distance = 1; distance < step; ++distance) {
        for (const int neighbour : {row - distance, row + distance}) {
            if (must_end(state)) return;
            _vk_process_row(state, reader, neighbour);
        }
    }
}

// When one barcode is enough, samples the page from both ends towards the middle.
void _vk_fast_scan(BarcodeState& state, LineReader& reader) {
    const BarcodeSettings& settings = *state.settings;
    const int step = settings.FastScanLineJump, lineCount = state.pass.lineCount;
    if (!settings.UseFastScan || step < 1 || (settings.MultipleRead && settings.MaxBarcodesPerPage != 1)) return;

    std::vector<BarcodeRecord>& records = state.results->records;
    const size_t known = records.size();
    for (int row = step; row <= lineCount / 2 - step && !must_end(state); row += step) {
        probe_row(state, reader, lineCount - row - 1, step);
        if (!_vk_should_stop(state)) probe_row(state, reader, row, step);
    }
    // The full walk reads the same lines again, and must not count their hits twice.
    if (!_vk_should_stop(state) && state.results->found.empty()) records.resize(known);
}

void walk_straight_lines(BarcodeState& state, Walk& walk) {
    const int margin = state.settings->ReadDataMatrix ? 0 : kEdgeLines;
    const bool descending = walk.topDown == (state.pass.kind == kHorizontalPass);
    for_each_line(state, margin, state.pass.lineCount - 1 - margin, descending, [&](int line) {
        VK_TRACE(state, "Process row %d\n", line);
        visit_line(state, walk, line, state.settings->LineJump);
    });
}

int slope_count(const BarcodeState& state) {
    if (state.engine.DeskewMode != 0) return 0;
    const int count = kSlopeCounts[std::clamp<int>(state.settings->SkewTolerance, 0, std::size(kSlopeCounts) - 1)];
    const bool horizontalPassToo = state.settings->ScanDirection & (kRightward | kLeftward);
    return state.pass.kind == kVerticalPass && horizontalPassToo ? std::min(count, kSlopesBesideHorizontalPass) : count;
}

// Of the slopes +1, -1, +2, -2, ..., every SkewSpeed-th is read, and the last.
void walk_skewed_lines(BarcodeState& state, Walk& walk) {
    const int count = slope_count(state), speed = std::max<int>(state.settings->SkewSpeed, 1);
    for (int index = 0; index < count; index += std::clamp(count - index - 1, 1, speed)) {
        state.pass.skewSlope = (index / 2 + 1) * (index % 2 == 0 ? 1 : -1);
        const int overhang = index * state.page.bitmap.width / 8;  // lines that start beside the page and enter it
        for_each_line(state, -overhang, state.pass.lineCount + overhang - 1, walk.topDown, [&](int line) {
            VK_TRACE(state, "Process row %d (skew) %d\n", line, index);
            visit_line(state, walk, line, state.settings->SkewLineJump);
        });
    }
    state.pass.skewSlope = 0;
}

void set_up_pass(BarcodeState& state, PassKind kind) {
    BarcodeSettings& settings = *state.settings;
    select_pass(state, kind);
    Pass& pass = state.pass;
    pass.forwardEnabled = settings.ScanDirection & (kind == kHorizontalPass ? kRightward : kDownward);
    pass.backwardEnabled = settings.ScanDirection & (kind == kHorizontalPass ? kLeftward : kUpward);
    pass.quietWidth = settings.QuietZoneSize
                          ? settings.QuietZoneSize
                          : std::max(static_cast<int>(state.page.resolution / 11), kNarrowestQuietZone);
    if (settings.ReadDataMatrix) settings.BarcodesAtTopOfPage = 1;
    start_readers_on_pass(state);
}

}  // namespace

void VKScanBarCodeFromBitmap(BarcodeState& state, PassKind kind) {
    set_up_pass(state, kind);
    if (_vk_check_timeout(state)) return;
    VK_TRACE(state, "Start of VKScanBarCodeFromBitmap, width is %d\n", state.page.bitmap.width);
    if (state.pass.lineCount < kFewestLines) return;

    Walk walk{.reader = {.runs = _vk_new_run_array(state), .spareRuns = _vk_new_run_array(state)},
              .topDown = state.settings->BarcodesAtTopOfPage != 0};
    if (!state.settings->ReadDataMatrix) _vk_fast_scan(state, walk.reader);
    walk_straight_lines(state, walk);
    walk_skewed_lines(state, walk);

    select_reading(state, false);
    if (_vk_check_timeout(state)) return;
    report_unread(state, walk.reader.unreadRegions);
    if (!state.page.timeOut2D) finish_readers_on_pass(state);
}

bool _vk_should_stop(BarcodeState& state) {
    if (scan_stopped(state)) return true;
    const BarcodeSettings& settings = *state.settings;
    const int onPage = found_count_with_partner(state);
    if (!settings.MultipleRead && (onPage > 0 || found_count(state) > 0)) {
        state.progress->abortFlag = true;
        return true;
    }
    return settings.MaxBarcodesPerPage != 0 && onPage >= settings.MaxBarcodesPerPage;
}

}  // namespace vemrak
