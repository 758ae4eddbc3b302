#include "engine/pass.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/dispatcher.h"
#include "engine/line_buffers.h"
#include "engine/line_reading.h"
#include "engine/progress.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/time_out.h"
#include "engine/worker_slots.h"
#include "engine/workers.h"
#include "readers/linear/code128_decode.h"

namespace vemrak {
namespace {

constexpr int kFewestLines = 4;
constexpr int kEdgeLines = 3;
constexpr int kBurstLines = 10;
constexpr int kNarrowestQuietZone = 10;
constexpr int kSlopeCounts[] = {0, 2, 6, 8, 10, 16};  // by SkewTolerance
constexpr int kSlopesBesideHorizontalPass = 10;
constexpr int kChunksPerThread = 16;
constexpr int kFewestChunkLines = 25;
constexpr int kFewestLinesInBands = 100;           // fewer are read sooner than a band worker wakes
constexpr int kMostGuests = kMostBandWorkers + 1;  // the other pass's band workers and its own thread

struct Walk {
    LineReader reader;
    bool topDown = false;
    int burst = 0;  // after a hit, so many lines are read without skipping
    // By row, one more than the retest mask with which the fast scan read the row and left nothing that another row
    // reads, else 0. Read again with that mask, such a row leaves nothing again, so the full walk passes it by.
    std::vector<uint64_t> settledRows;
};

// The lines `first` to `last`, or `last` to `first`, by their index in that order.
struct LineOrder {
    int first = 0, last = 0;
    bool descending = false;

    int count() const { return last - first + 1; }
    int line(int index) const { return descending ? last - index : first + index; }
};

bool must_end(BarcodeState& state) {
    return _vk_check_timeout(state) || _vk_should_stop(state);
}

// Calls `visit` with the lines from index `begin` to before `end` of `order`, until the pass must end.
template <typename Visit>
void for_each_line(BarcodeState& state, const LineOrder& order, int begin, int end, Visit visit) {
    for (int i = begin; i < end && !must_end(state); ++i) visit(order.line(i));
}

bool is_settled(const BarcodeState& state, const Walk& walk, int row) {
    const Pass& pass = state.pass;
    return row >= 0 && row < std::ssize(walk.settledRows) && pass.skewSlope == 0 &&
           walk.settledRows[static_cast<size_t>(row)] == uint64_t{pass.retestMask} + 1;
}

// Reads a line if it is due. The gentlest slope is also read at half its steepness.
void visit_line(BarcodeState& state, Walk& walk, int line, int jump) {
    if (line % std::max(jump, 1) == 0 || walk.burst > 0) {
        const int row = line_of_row(state, line);
        if (!is_settled(state, walk, row) && _vk_process_row(state, walk.reader, row)) walk.burst = kBurstLines;
        if (std::abs(state.pass.skewSlope) == 1) {
            state.pass.skewHalfStep = true;
            if (_vk_process_row(state, walk.reader, line_of_row(state, line))) walk.burst = kBurstLines;
            state.pass.skewHalfStep = false;
        }
    }
    walk.burst = std::max(walk.burst - 1, 0);
}

// Reads a row and, if it shows something new, those around it. Notes the row as settled where it left nothing that
// a later row reads: no report, no result, the same retest mask and Code 128 streak.
void probe_row(BarcodeState& state, Walk& walk, int row, int step) {
    const size_t known = state.results->records.size();
    const LineTrail before = line_trail(state);
    const int result = _vk_process_row(state, walk.reader, row);
    if (result == 0 && line_trail(state) == before && row >= 0 && row < std::ssize(walk.settledRows))
        walk.settledRows[static_cast<size_t>(row)] = uint64_t{before.retestMask} + 1;
    if (state.results->records.size() == known) return;
    for (int distance = 1; distance < step; ++distance) {
        for (const int neighbour : {row - distance, row + distance}) {
            if (must_end(state)) return;
            _vk_process_row(state, walk.reader, neighbour);
        }
    }
}

// When one barcode is enough, samples the page from both ends towards the middle.
void _vk_fast_scan(BarcodeState& state, Walk& walk) {
    const BarcodeSettings& settings = *state.settings;
    const int step = settings.FastScanLineJump, lineCount = state.pass.lineCount;
    if (!settings.UseFastScan || step < 1 || (settings.MultipleRead && settings.MaxBarcodesPerPage != 1)) return;

    // Settled rows are passed by only where the scan left nothing at all: else a later row may have read on from
    // what an earlier one reported. Not while tracing, which names every line it reads.
    const uint64_t reports = state.results->reports;
    if (readers_keep_nothing(settings) && !state.trace.stream)
        walk.settledRows.assign(static_cast<size_t>(lineCount), 0);
    std::vector<BarcodeRecord>& records = state.results->records;
    const size_t known = records.size();
    for (int row = step; row <= lineCount / 2 - step && !must_end(state); row += step) {
        probe_row(state, walk, lineCount - row - 1, step);
        if (!_vk_should_stop(state)) probe_row(state, walk, row, step);
    }
    if (state.results->reports != reports) walk.settledRows.clear();
    // The full walk reads the same lines again, and must not count their hits twice.
    if (!_vk_should_stop(state) && state.results->found.empty()) records.resize(known);
}

void read_straight_lines(BarcodeState& state, Walk& walk, const LineOrder& order, int begin, int end) {
    for_each_line(state, order, begin, end, [&](int line) {
        VK_TRACE(state, "Process row %d\n", line);
        visit_line(state, walk, line, state.settings->LineJump);
    });
}

// The straight lines fall into chunks. The pass reads them from the first on, and the band workers from the last
// back, each chunk from the state in which the pass began its straight lines, until they meet. A line leaves for
// the lines after it only the records of the page, the retest mask, the burst and the Code 128 streak, so a chunk that
// the worker read stands where the chunks before it left none of these changed.
struct ChunkOutcome {
    bool read = false;
    bool leftSomething = false;     // reports, a burst or a retest mask; or it ended where the pass must end
    std::optional<int> code128Row;  // the first row on which Code 128 counted its streak
    Pass end;
    int burst = 0;
};

// What a worker read that changed the records: of the last chunk, or of the earliest of its own that left something.
struct KeptChunk {
    int chunk = -1;
    std::vector<BarcodeRecord> records;
    std::vector<size_t> found;
    uint64_t reports = 0;
};

}  // namespace

// The band workers of the pass read from the back, and so may those of the other pass, as its guests, once they are
// done with their own.
struct LineBands {
    LineOrder order;
    int first = 0;  // the index in `order` of the first line of the first chunk
    int chunkCount = 0;
    Pass start;
    uint64_t reports = 0;
    std::vector<BarcodeRecord> startRecords;
    std::vector<size_t> startFound;
    BarcodeBitmap bitmap;
    std::shared_ptr<const OwnedBitmap> columns;

    std::mutex lock;
    int front = 0, back = 0;              // the next chunk of the pass, and of the workers
    std::atomic<bool> cancelled = false;  // what the workers read is of no use any more
    int workers = 0, guests = 0;          // each with its kept chunk, the pass's own workers first
    int readers = 0;                      // the workers and guests that have not left yet
    std::condition_variable left;

    // The workers': each outcome by the one that read its chunk, and each its own kept chunk.
    std::vector<ChunkOutcome> outcomes;
    std::vector<KeptChunk> kept;

    int begin(int chunk) const { return first + static_cast<int>(int64_t{order.count() - first} * chunk / chunkCount); }
};

namespace {

int claim_front(LineBands& bands) {
    const std::lock_guard lock(bands.lock);
    return bands.front <= bands.back ? bands.front++ : -1;
}

int claim_back(LineBands& bands) {
    const std::lock_guard lock(bands.lock);
    return bands.back >= bands.front ? bands.back-- : -1;
}

bool code128_counted(std::pair<int, int> streakBefore, const Pass& pass) {
    return streakBefore != std::pair(pass.code128LastRow, pass.code128RowStreak);
}

bool leaves_nothing(const BarcodeState& state, const Walk& walk, const Pass& start, uint64_t reports) {
    return state.results->reports == reports && walk.burst == 0 && state.pass.retestMask == start.retestMask;
}

// Reads a chunk on the worker. False when it ended where the pass must end.
bool read_chunk(BarcodeState& clone, LineBands& bands, int chunk, ChunkOutcome& outcome) {
    Walk walk{.reader = {.runs = _vk_new_run_array(clone), .spareRuns = _vk_new_run_array(clone)}};
    clone.pass = bands.start;
    for (int i = bands.begin(chunk); i < bands.begin(chunk + 1); ++i) {
        if (bands.cancelled.load(std::memory_order_relaxed) || must_end(clone)) return false;
        const std::pair streak(clone.pass.code128LastRow, clone.pass.code128RowStreak);
        const int line = bands.order.line(i);
        visit_line(clone, walk, line, clone.settings->LineJump);
        if (!outcome.code128Row && code128_counted(streak, clone.pass)) outcome.code128Row = line_of_row(clone, line);
    }
    outcome.end = clone.pass;
    outcome.burst = walk.burst;
    return true;
}

void keep_chunk(BarcodeState& clone, const LineBands& bands, int chunk, KeptChunk& kept) {
    ResultStore& store = *clone.results;
    kept.chunk = chunk;
    kept.reports = store.reports;
    if (store.reports == bands.reports) return;
    kept.records = std::exchange(store.records, bands.startRecords);
    kept.found = std::exchange(store.found, bands.startFound);
    store.reports = bands.reports;
}

void prepare_band_clone(BarcodeState& clone, const LineBands& bands) {
    set_bitmap_bounds(clone, bands.bitmap);
    clone.lines->columns = bands.columns;  // read only
    select_pass(clone, bands.start.kind);
    ResultStore& store = *clone.results;
    store.records = bands.startRecords;
    store.found = bands.startFound;
    store.reports = bands.reports;
}

size_t board_index(PassKind kind) {
    return kind == kHorizontalPass ? 0 : 1;
}

PassKind other_pass(PassKind kind) {
    return kind == kHorizontalPass ? kVerticalPass : kHorizontalPass;
}

// Between chunks: a guest goes home when its own pass wants it back.
void read_chunks_from_the_back(BarcodeState& clone, LineBands& bands, KeptChunk& kept, const std::atomic<bool>* home) {
    for (int chunk = claim_back(bands); chunk >= 0 && !(home && *home); chunk = claim_back(bands)) {
        ChunkOutcome& outcome = bands.outcomes[static_cast<size_t>(chunk)];
        const bool whole = read_chunk(clone, bands, chunk, outcome);
        if (bands.cancelled) return;
        outcome.read = true;
        outcome.leftSomething = !whole || clone.results->reports != bands.reports || outcome.burst != 0 ||
                                outcome.end.retestMask != bands.start.retestMask;
        if (outcome.leftSomething || chunk == bands.chunkCount - 1) keep_chunk(clone, bands, chunk, kept);
        if (!whole) return;
    }
}

// The bands end as soon as the last of their readers has left.
void leave(LineBands& bands) {
    const std::lock_guard lock(bands.lock);
    if (--bands.readers == 0) bands.left.notify_all();
}

void read_back_chunks(BarcodeState& clone, LineBands& bands, KeptChunk& kept, const std::atomic<bool>* home = nullptr) {
    try {
        read_chunks_from_the_back(clone, bands, kept, home);
    } catch (const std::bad_alloc&) {
        bands.cancelled = true;  // the pass reads the worker's chunks itself
    }
    clone.lines->columns = nullptr;  // the pass's own, or a copy that no one else needs
    leave(bands);
}

// Opens the bands of a pass to guests, or closes them, when the other pass runs beside it.
void set_open(BandsBoard* board, PassKind kind, LineBands* bands) {
    if (!board) return;
    const std::lock_guard lock(board->lock);
    board->open[board_index(kind)] = bands;
}

}  // namespace

void _vk_help_other_pass(BarcodeState& clone, BandsBoard& board, PassKind own) {
    const std::atomic<bool>& home = board.wanted[board_index(own)];
    LineBands* bands = nullptr;
    KeptChunk* kept = nullptr;
    {
        const std::lock_guard boardLock(board.lock);
        bands = board.open[board_index(other_pass(own))];
        if (!bands || home) return;
        const std::lock_guard lock(bands->lock);
        const size_t index = static_cast<size_t>(bands->workers + bands->guests);
        if (bands->front > bands->back || index == bands->kept.size()) return;
        ++bands->guests;
        ++bands->readers;
        kept = &bands->kept[index];
    }
    try {
        prepare_band_clone(clone, *bands);
    } catch (const std::bad_alloc&) {
        return leave(*bands);
    }
    read_back_chunks(clone, *bands, *kept, &home);
}

namespace {

// The last of the worker's chunks that stand after the pass's own, with the Code 128 streak after it.
int last_standing_chunk(const BarcodeState& state, const LineBands& bands, int first, Pass& streak) {
    streak = state.pass;
    int last = first - 1;
    for (int chunk = first; chunk < bands.chunkCount; ++chunk) {
        const ChunkOutcome& outcome = bands.outcomes[static_cast<size_t>(chunk)];
        if (!outcome.read) break;
        if (outcome.code128Row) {
            if (!code128_streaks_agree(bands.start, streak, *outcome.code128Row)) break;
            streak = outcome.end;
        }
        last = chunk;
        if (outcome.leftSomething) break;
    }
    return last;
}

void take_chunks(BarcodeState& state, Walk& walk, LineBands& bands, int last, const Pass& streak) {
    const ChunkOutcome& outcome = bands.outcomes[static_cast<size_t>(last)];
    for (KeptChunk& kept : bands.kept) {
        if (kept.chunk != last || kept.reports == bands.reports) continue;
        ResultStore& store = *state.results;
        store.records = std::move(kept.records);
        store.found = std::move(kept.found);
        store.reports = kept.reports;
    }
    state.pass = outcome.end;
    state.pass.code128LastRow = streak.code128LastRow;
    state.pass.code128RowStreak = streak.code128RowStreak;
    walk.burst = outcome.burst;
}

bool may_read_in_bands(BarcodeState& state, int lines) {
    const BarcodeSettings& settings = *state.settings;
    // These keep what they see of one line for the next.
    // Without MultipleRead the stop test aborts the whole scan.
    // A pass that ends at once, as after a fast scan that has found enough, is not worth a worker.
    return readers_keep_nothing(settings) && settings.MultipleRead && !state.trace.stream &&
           lines >= kFewestLinesInBands && _vk_band_workers(state) > 0 && !must_end(state);
}

void read_front_chunks(BarcodeState& state, Walk& walk, LineBands& bands) {
    for (int chunk = claim_front(bands); chunk >= 0; chunk = claim_front(bands)) {
        read_straight_lines(state, walk, bands.order, bands.begin(chunk), bands.begin(chunk + 1));
        if (must_end(state) || !leaves_nothing(state, walk, bands.start, bands.reports)) {
            bands.cancelled = true;
            return;
        }
    }
}

// Reads on from line `first` of `order` until the chunks from either end meet, or the pass's own have left something.
// Returns the first line that is still to be read, which is `first` when no band worker can be started.
int walk_in_bands(BarcodeState& state, Walk& walk, const LineOrder& order, int first) {
    const int workers = _vk_band_workers(state);
    BandsBoard* board = state.workers->partnership.board;
    const int readers = board ? 2 * workers + 1 : workers + 1;  // the other pass's band workers may come as guests
    LineBands bands{.order = order,
                    .first = first,
                    .chunkCount = std::min(kChunksPerThread * readers, (order.count() - first) / kFewestChunkLines),
                    .start = state.pass,
                    .reports = state.results->reports};
    bands.back = bands.chunkCount - 1;
    if (!transpose_for_pass(state)) return first;  // once, for all the workers
    const PassKind kind = state.pass.kind;
    if (board) board->wanted[board_index(kind)] = true;
    int started = 0;
    for (; started < workers; ++started) {
        const auto prepare = [&](BarcodeState& clone) {
            if (started == 0) {
                bands.outcomes.resize(static_cast<size_t>(bands.chunkCount));
                bands.kept.resize(static_cast<size_t>(workers + kMostGuests));
                bands.startRecords = state.results->records;
                bands.startFound = state.results->found;
                bands.bitmap = state.page.bitmap;
                bands.columns = state.lines->columns;
            }
            prepare_band_clone(clone, bands);
        };
        const auto job = [&bands, index = started, board, kind](BarcodeState& clone) {
            read_back_chunks(clone, bands, bands.kept[static_cast<size_t>(index)]);
            if (board) _vk_help_other_pass(clone, *board, kind);
        };
        {
            const std::lock_guard lock(bands.lock);
            ++bands.readers;
        }
        if (!_vk_start_band_worker(state, started, prepare, job)) {
            leave(bands);
            break;
        }
    }
    if (board) board->wanted[board_index(kind)] = false;
    if (started == 0) return first;

    bands.workers = started;
    set_open(board, kind, &bands);
    read_front_chunks(state, walk, bands);
    set_open(board, kind, nullptr);
    {
        std::unique_lock lock(bands.lock);
        bands.left.wait(lock, [&] { return bands.readers == 0; });
    }
    int next = bands.front;  // the first chunk that the pass has not read
    if (!bands.cancelled) {
        Pass streak;
        const int last = last_standing_chunk(state, bands, next, streak);
        if (last >= next) take_chunks(state, walk, bands, last, streak);
        next = last + 1;
    }
    return bands.begin(next);
}

void walk_straight_lines(BarcodeState& state, Walk& walk) {
    const int margin = state.settings->ReadDataMatrix ? 0 : kEdgeLines;
    const LineOrder order{.first = margin,
                          .last = state.pass.lineCount - 1 - margin,
                          .descending = walk.topDown == (state.pass.kind == kHorizontalPass)};
    int next = 0;
    // Where the chunks of the pass have left something, the lines after them are shared anew.
    while (may_read_in_bands(state, order.count() - next)) {
        if (walk.burst > 0) {  // it has to run out first
            const int end = std::min(next + kBurstLines, order.count());
            read_straight_lines(state, walk, order, std::exchange(next, end), end);
            continue;
        }
        const int reached = walk_in_bands(state, walk, order, next);
        if (reached == next) break;
        next = reached;
    }
    read_straight_lines(state, walk, order, next, order.count());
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
        const LineOrder order{
            .first = -overhang, .last = state.pass.lineCount + overhang - 1, .descending = walk.topDown};
        for_each_line(state, order, 0, order.count(), [&](int line) {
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
    // The settings stay as they are for the whole pass: a block, or the QR retry's copy, is put in place around it.
    pass.enabledReaders = enabled_readers(settings);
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
    if (!state.settings->ReadDataMatrix) _vk_fast_scan(state, walk);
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
