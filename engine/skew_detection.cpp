#include "engine/skew_detection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <utility>

#include "engine/grey_levels.h"
#include "engine/line_buffers.h"
#include "engine/rotation.h"
#include "engine/scoped_value.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "engine/transposition.h"
#include "engine/workers.h"

namespace vemrak {
namespace {

constexpr int kLineStep = kSkewLineStep;
constexpr int kMostAngles = 6;
constexpr int kAngleSpacing = 10;  // a scan line reads a symbol that is tilted by less
constexpr int kConvincingVotes = 10;

enum DeskewMode : int16_t { kSkewedLines = 0, kNoDeskew = 1, kAllAngles = 6 };

using Votes = SkewVotes;

// Even entries are where bars begin, odd ones where they end.
struct Edges {
    std::vector<Run> positions;
    int count = 0;
};

void read_edges(BarcodeState& state, int line, Edges& edges) {
    edges.positions.resize(run_capacity(state));
    Run* runs = edges.positions.data();
    edges.count = merge_narrow_runs(runs, _vk_extract_line_runs(state, line, runs, false), kLineStep) & ~1;
    std::partial_sum(runs, runs + edges.count, runs);
}

// Votes for every straight line through three edges of one kind.
void _vk_vote_line_triple(const std::array<Edges, 3>& lines, int kind, int lineLength, Votes& votes) {
    const auto& [before, middle, after] = lines;
    const auto skipTo = [](const Edges& edges, int& i, int position) {
        while (i < edges.count && edges.positions[i] < position) i += 2;
    };
    int firstBefore = kind, firstAfter = kind;
    for (int m = kind; m < middle.count; m += 2) {
        const int position = middle.positions[m];
        if (position == 0 || position >= lineLength) continue;
        skipTo(before, firstBefore, position - kLineStep);
        skipTo(after, firstAfter, position - kLineStep);
        for (int b = firstBefore; b < before.count && before.positions[b] <= position + kLineStep; b += 2) {
            const int shift = position - before.positions[b];
            int a = firstAfter;
            skipTo(after, a, position + shift);
            if (a < after.count && after.positions[a] == position + shift) ++votes[shift + kLineStep];
        }
    }
}

// Votes of the sampled lines from `first` up to `end`, both multiples of kLineStep, each with the two sampled lines
// before it, which are read again where `first` is not the pass's first line.
void vote_on_lines(BarcodeState& state, int first, int end, Votes& votes) {
    std::array<Edges, 3> lines;
    for (int line = std::max(first - 2 * kLineStep, 0); line < end && !_vk_check_timeout(state); line += kLineStep) {
        std::ranges::rotate(lines, lines.begin() + 1);
        read_edges(state, line, lines[2]);
        if (line < first) continue;
        for (const int edgeKind : {0, 1}) _vk_vote_line_triple(lines, edgeKind, state.pass.lineLength, votes);
    }
}

void _vk_collect_edge_votes(BarcodeState& state, PassKind kind, Votes& votes) {
    select_pass(state, kind);
    vote_on_lines(state, 0, state.pass.lineCount, votes);
}

// The page's grey threshold, at which every sampled line is cut.
int vote_threshold(const BarcodeState& state) {
    const BarcodeBitmap& bitmap = state.page.bitmap;
    return bitmap.bitsPixel == 1 ? 0 : automatic_threshold(state, bitmap);
}

// What this thread and the band worker hand each other while they collect the votes: the worker transposes the page
// while this thread finds the threshold and reads the rows, and then both take the columns, a chunk at a time.
struct Handover {
    static constexpr int kChunkLines = 24 * kLineStep;

    std::promise<std::optional<int>> threshold;  // nothing when this thread failed to find it
    std::promise<bool> columns;                  // whether the worker's clone holds the transposed page
    std::atomic<int> nextChunk = 0;

    // The first line of the next chunk of `lineCount` lines, or lineCount when all are taken.
    int claim_chunk(int lineCount) {
        return std::min(nextChunk.fetch_add(kChunkLines, std::memory_order_relaxed), lineCount);
    }
};

void vote_on_chunks(BarcodeState& state, Handover& handover, Votes& votes) {
    const int lineCount = state.pass.lineCount;
    for (int first = handover.claim_chunk(lineCount); first < lineCount; first = handover.claim_chunk(lineCount))
        vote_on_lines(state, first, std::min(first + Handover::kChunkLines, lineCount), votes);
}

// The band worker's part. False, with its votes of no use, when it ran out of memory or this thread failed.
bool vote_on_columns_beside(BarcodeState& clone, Handover& handover, Votes& votes) {
    try {
        select_pass(clone, kVerticalPass);
        clone.lines->columns = std::make_shared<const OwnedBitmap>(columns_of(clone.page.bitmap));
    } catch (const std::bad_alloc&) {
        handover.columns.set_value(false);
        return false;
    }
    handover.columns.set_value(true);
    const std::optional<int> threshold = handover.threshold.get_future().get();
    if (!threshold) return false;
    clone.settings->ColorThreshold = static_cast<int16_t>(*threshold);
    try {
        vote_on_chunks(clone, handover, votes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Collects the votes of the rows and then of the columns, at the page's threshold. Where the page may have two threads,
// the band worker transposes the page for the columns meanwhile, and the two share the columns: the votes add up to the
// same, and the pass over the columns finds them transposed. Not while tracing, which would mix the lines of both.
void collect_votes(BarcodeState& state, Votes& votes) {
    Handover handover;
    BarcodeState* worker = nullptr;
    Votes workerVotes{};
    bool workerVoted = false;
    const auto prepare = [&](BarcodeState& clone) {
        set_bitmap_bounds(clone, state.page.bitmap);
        worker = &clone;
    };
    const auto job = [&](BarcodeState& clone) { workerVoted = vote_on_columns_beside(clone, handover, workerVotes); };
    const bool beside = !state.trace.stream && _vk_use_band_worker(state) && _vk_start_band_worker(state, prepare, job);
    Votes columnVotes{};
    try {
        int threshold = 0;
        try {
            threshold = vote_threshold(state);
        } catch (const std::bad_alloc&) {
            handover.threshold.set_value(std::nullopt);
            throw;
        }
        handover.threshold.set_value(threshold);
        const ScopedValue oneThreshold(state.settings->ColorThreshold, static_cast<int16_t>(threshold));
        _vk_collect_edge_votes(state, kHorizontalPass, votes);
        if (beside && handover.columns.get_future().get()) {
            select_pass(state, kVerticalPass);
            state.lines->columns = worker->lines->columns;  // read only from here on
            vote_on_chunks(state, handover, columnVotes);
        }
        if (beside) _vk_wait_for_band_worker(state).lines->columns = nullptr;  // this thread holds them, if of use
        if (!beside || !workerVoted) {
            columnVotes = {};
            _vk_collect_edge_votes(state, kVerticalPass, columnVotes);
        }
    } catch (const std::bad_alloc&) {
        if (beside) _vk_wait_for_band_worker(state);
        throw;
    }
    for (size_t i = 0; i < votes.size(); ++i) votes[i] += columnVotes[i] + (workerVoted ? workerVotes[i] : 0);
}

struct Pick {
    double angle = 0;
    int64_t votes = 0;
};

// Takes out the shift with the most votes. A tie goes to a negative shift, then to the larger one.
Pick take_best_shift(Votes& votes) {
    int best = 0;
    const auto consider = [&](int shift) {
        if (votes[shift + kLineStep] >= std::max<int64_t>(votes[best + kLineStep], 1)) best = shift;
    };
    for (int shift = 1; shift <= kLineStep; ++shift) consider(shift);
    for (int shift = -1; shift >= -kLineStep; --shift) consider(shift);
    return {.angle = std::atan(static_cast<double>(best) / kLineStep) * 180 / kPi,
            .votes = std::exchange(votes[best + kLineStep], 0)};
}

void _vk_add_skew_angle(std::vector<int>& angles, double angle) {
    if (std::fabs(angle) < kAngleSpacing) angle = 0;
    if (angle < 0) angle += 90;  // the other pass reads what lies at right angles
    const auto isClose = [&](int listed) { return std::fabs(listed - angle) < kAngleSpacing; };
    if (angles.size() < kMostAngles && std::ranges::none_of(angles, isClose))
        angles.push_back(static_cast<int>(angle + 0.5));
}

std::vector<int> _vk_choose_skew_angles(const EngineSettings& settings, Votes votes) {
    std::array<Pick, kMostAngles> picks;
    for (Pick& pick : picks) pick = take_best_shift(votes);

    const int reasonsForUpright = (picks[0].votes < kConvincingVotes) + (settings.DeskewAfterNormalScan != 0);
    const int wanted = (settings.DeskewMode == kSkewedLines ? 2 : settings.DeskewMode - 1) + reasonsForUpright;
    std::vector<int> angles;
    if (settings.DeskewMode == kSkewedLines || reasonsForUpright > 0) angles.push_back(0);
    for (const Pick& pick : picks) {
        if (std::ssize(angles) < wanted) _vk_add_skew_angle(angles, pick.angle);
    }
    if (settings.DeskewMode == kAllAngles) {
        for (const int angle : {0, 15, 30, 45, 60, 75}) _vk_add_skew_angle(angles, angle);
    }
    if (angles.empty()) angles.push_back(0);
    return angles;
}

}  // namespace

SkewVotes _vk_collect_skew_votes(BarcodeState& state) {
    Votes votes{};
    collect_votes(state, votes);
    return votes;
}

std::vector<int> _vk_detect_skew_angles(BarcodeState& state) {
    const int mode = state.engine.DeskewMode;
    if (mode == kNoDeskew || (mode == kSkewedLines && !state.engine.RotateBy45IfNoBarcode)) return {0};

    return _vk_choose_skew_angles(state.engine, _vk_collect_skew_votes(state));
}

}  // namespace vemrak
