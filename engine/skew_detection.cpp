#include "engine/skew_detection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>
#include <utility>

#include "engine/grey_levels.h"
#include "engine/line_buffers.h"
#include "engine/rotation.h"
#include "engine/scoped_value.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "engine/transposition.h"
#include "engine/workers.h"
#include "platform/prefetch.h"

namespace vemrak {
namespace {

constexpr int kLineStep = kSkewLineStep;
constexpr int kMostAngles = 6;
constexpr int kAngleSpacing = 10;  // a scan line reads a symbol that is tilted by less
constexpr int kConvincingVotes = 10;
constexpr double kRivalFraction = 0.5;  // of the first pick's votes
constexpr int kRowsTogether = 16;       // a multiple of the 8 rows that sample_rows takes at once

enum DeskewMode : int16_t { kSkewedLines = 0, kNoDeskew = 1, kAllAngles = 6 };

// Even entries are where bars begin, odd ones where they end.
struct Edges {
    std::vector<Run> positions;
    int count = 0;
};

// Line `sample` * kLineStep of the pass, from `columns` where given.
void read_edges(BarcodeState& state, const SampledColumns* columns, int sample, Edges& edges) {
    edges.positions.resize(run_capacity(state));
    Run* runs = edges.positions.data();
    const int count = columns ? extract_fetched_line(state, columns->column(sample), runs)
                              : _vk_extract_line_runs(state, sample * kLineStep, runs, false);
    edges.count = merge_narrow_runs(runs, count, kLineStep) & ~1;
    std::partial_sum(runs, runs + edges.count, runs);
}

// SkewVotes for every straight line through three edges of one kind.
void _vk_vote_line_triple(const std::array<Edges, 3>& lines, int kind, int lineLength, SkewVotes& votes) {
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

// The votes of the triples of sampled lines that end at samples `first` up to `end`, every kLineStep-th line of the
// pass. The first two of these triples need two lines before `first`.
void _vk_collect_edge_votes(BarcodeState& state, const SampledColumns* columns, int first, int end, SkewVotes& votes) {
    std::array<Edges, 3> lines;
    for (int sample = std::max(first - 2, 0); sample < end && !_vk_check_timeout(state); ++sample) {
        std::ranges::rotate(lines, lines.begin() + 1);
        if (!columns && sample + 1 < end) fetch_grey_line(state, (sample + 1) * kLineStep);  // far from this one
        read_edges(state, columns, sample, lines[2]);
        if (sample < first) continue;
        for (const int edgeKind : {0, 1}) _vk_vote_line_triple(lines, edgeKind, state.pass.lineLength, votes);
    }
}

// Rows `first` up to `end` of part `part` of `parts`, each part but the last a multiple of 8 rows long.
std::pair<int, int> rows_of_part(int height, int part, int parts) {
    const auto start = [&](int p) { return p == parts ? height : height / 8 * p / parts * 8; };
    return {start(part), start(part + 1)};
}

// What the votes are taken from: every kLineStep-th column, and for a grey page the threshold at which to cut the
// lines. The threads of a large page take parts of the rows.
struct Samples {
    SampledColumns columns;
    int threshold = 0;
};

// Samples rows `first` up to `end` of the page, counted from the top, a few at a time: the level counts take each
// few rows while the column samples have just brought them into the cache, and the next few are asked for meanwhile.
// The counts go by rows in memory, which run from the bottom up; the parts together count every row once.
void sample_part(const BarcodeBitmap& bitmap, int first, int end, SampledColumns& columns, LevelLanes* levels) {
    const size_t rowBytes = static_cast<size_t>(packed_row_bytes(bitmap.width, bitmap.bitsPixel));
    const int aheadRows = bitmap.bitsPixel == 1 ? 0 : kRowsTogether;  // a two-level page stays in the cache
    for (int y = first; y < end; y += kRowsTogether) {
        const int blockEnd = std::min(y + kRowsTogether, end);
        for (int next = blockEnd; next < std::min(blockEnd + aheadRows, end); ++next)
            platform::prefetch(image_row(bitmap, next), rowBytes);
        sample_rows(bitmap, kLineStep, y, blockEnd, columns);
        if (levels) add_sampled_levels(bitmap, bitmap.height - blockEnd, bitmap.height - y, *levels);
    }
}

Samples take_samples(BarcodeState& state, int parts) {
    const BarcodeBitmap& bitmap = state.page.bitmap;
    const bool isGrey = bitmap.bitsPixel != 1;
    Samples samples{.columns = unsampled_columns(bitmap, kLineStep)};
    std::vector<LevelLanes> levelCounts(static_cast<size_t>(parts), level_lanes(bitmap.bitsPixel));
    _vk_share_work(state, parts, [&](BarcodeState&, int part, int count) {
        const auto [first, end] = rows_of_part(bitmap.height, part, count);
        sample_part(bitmap, first, end, samples.columns, isGrey ? &levelCounts[static_cast<size_t>(part)] : nullptr);
    });
    if (!isGrey) return samples;
    std::vector<int64_t> levels = histogram_of(levelCounts.front());
    for (const LevelLanes& part : std::span(levelCounts).subspan(1))
        std::ranges::transform(levels, histogram_of(part), levels.begin(), std::plus());
    samples.threshold = automatic_threshold(state, bitmap, levels);
    return samples;
}

// Collects the votes of the rows and of the sampled columns, each pass's lines in `parts` parts, each part with its
// own votes, which add up to those of one thread.
void collect_votes(BarcodeState& state, const SampledColumns& columns, int parts, SkewVotes& votes) {
    std::vector<SkewVotes> partVotes(static_cast<size_t>(2 * parts));
    _vk_share_work(state, 2 * parts, [&](BarcodeState& own, int part, int) {
        const PassKind kind = part < parts ? kHorizontalPass : kVerticalPass;
        if (&own != &state) set_bitmap_bounds(own, state.page.bitmap);
        select_pass(own, kind);
        const int samples = (own.pass.lineCount + kLineStep - 1) / kLineStep, share = part % parts;
        _vk_collect_edge_votes(own, kind == kVerticalPass ? &columns : nullptr, samples * share / parts,
                               samples * (share + 1) / parts, partVotes[static_cast<size_t>(part)]);
    });
    for (const SkewVotes& part : partVotes) std::ranges::transform(votes, part, votes.begin(), std::plus());
}

struct Pick {
    double angle = 0;
    int64_t votes = 0;
};

// Takes out the shift with the most votes. A tie goes to a negative shift, then to the larger one.
Pick take_best_shift(SkewVotes& votes) {
    int best = 0;
    const auto consider = [&](int shift) {
        if (votes[shift + kLineStep] >= std::max<int64_t>(votes[best + kLineStep], 1)) best = shift;
    };
    for (int shift = 1; shift <= kLineStep; ++shift) consider(shift);
    for (int shift = -1; shift >= -kLineStep; --shift) consider(shift);
    return {.angle = std::atan(static_cast<double>(best) / kLineStep) * 180 / kPi,
            .votes = std::exchange(votes[best + kLineStep], 0)};
}

// The angle of a pick as the list holds it, from 0 to 89 degrees.
double listed_angle(double angle) {
    if (std::fabs(angle) < kAngleSpacing) return 0;
    return angle < 0 ? angle + 90 : angle;  // the other pass reads what lies at right angles
}

bool is_close(double angle, double other) {
    return std::fabs(listed_angle(angle) - listed_angle(other)) < kAngleSpacing;
}

void _vk_add_skew_angle(std::vector<int>& angles, double angle) {
    angle = listed_angle(angle);
    const auto isClose = [&](int listed) { return is_close(listed, angle); };
    if (angles.size() < kMostAngles && std::ranges::none_of(angles, isClose))
        angles.push_back(static_cast<int>(angle + 0.5));
}

// Whether the first pick tells the page's slant: it needs votes enough, and no pick at another angle may come near
// it. The module grid of a matrix symbol votes about as much for its diagonals as for its own axes (at 4 pixels a
// module, shifts of 0, 4 and 8 pixels in 10 lines), so that on a page that holds little else the first pick may be a
// diagonal, 22 to 45 degrees away from the way the page lies.
bool convinces(std::span<const Pick> picks) {
    const Pick& first = picks.front();
    const auto rivals = [&](const Pick& pick) {
        return !is_close(pick.angle, first.angle) && kRivalFraction * static_cast<double>(first.votes) <= pick.votes;
    };
    return first.votes >= kConvincingVotes && std::ranges::none_of(picks.subspan(1), rivals);
}

std::vector<int> _vk_choose_skew_angles(const EngineSettings& settings, SkewVotes votes) {
    std::array<Pick, kMostAngles> picks;
    for (Pick& pick : picks) pick = take_best_shift(votes);

    const int reasonsForUpright = !convinces(picks) + (settings.DeskewAfterNormalScan != 0);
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

std::vector<int> _vk_detect_skew_angles(BarcodeState& state) {
    const int mode = state.engine.DeskewMode;
    if (mode == kNoDeskew || (mode == kSkewedLines && !state.engine.RotateBy45IfNoBarcode)) return {0};

    return _vk_choose_skew_angles(state.engine, _vk_count_skew_votes(state));
}

SkewVotes _vk_count_skew_votes(BarcodeState& state) {
    const int parts = _vk_parts_of_page(state);
    const Samples samples = take_samples(state, parts);
    const ScopedValue oneThreshold(state.settings->ColorThreshold, static_cast<int16_t>(samples.threshold));
    SkewVotes votes{};
    collect_votes(state, samples.columns, parts, votes);
    return votes;
}

}  // namespace vemrak
