// From a scan line along a timing edge to the three corners of the finder.
#include <algorithm>
#include <bit>
#include <optional>

#include "engine/time_out.h"
#include "platform/run_lanes.h"
#include "readers/matrix/datamatrix.h"
#include "readers/matrix/datamatrix_edges.h"
#include "readers/matrix/datamatrix_locate.h"
#include "readers/matrix/datamatrix_read.h"
#include "readers/matrix/datamatrix_sizes.h"

namespace vemrak {
namespace {

constexpr int kMinLegModules = 5;
constexpr int kMinBaseModules = 7;

// Runs of about one width, which may be the beginning of a timing edge.
struct Stretch {
    int length = 0;
    int modules = 0;
};

// The leg that crosses the scan lines.
struct Leg {
    Point top, bottom;

    double length() const { return distance(top, bottom); }
};

bool leg_ends_near(const BarcodeState& state, const dmbar& candidate, int stretchLength) {
    if (state.settings->DataMatrixSearchLevel > 4) return true;
    const int dy = std::min({state.pass.quietWidth, 14, std::max(stretchLength, 5)});
    return _vk_vlineQuickTest_dy(state, candidate, candidate.entry, dy) ||
           _vk_vlineQuickTest_dy(state, candidate, candidate.entry, dy / 2);
}

int gap_tolerance(const BarcodeState& state, const dmbar& candidate) {
    const int setting = state.settings->DataMatrixFinderGapTolerance;
    if (!candidate.dots || !state.settings->AutoAdjustFinderGapDotDataMatrix) return setting;
    return candidate.moduleWidth > setting ? static_cast<int>(candidate.moduleWidth) : 2 * setting;
}

std::optional<Leg> trace_leg(const BarcodeState& state, const dmbar& candidate) {
    const auto traced_by = [&](auto trace) {
        const int halfWindow = std::max(1, nearest(candidate.moduleWidth / 4));
        const int gap = gap_tolerance(state, candidate);
        return Leg{trace(state, candidate, candidate.entry, {-1, -1, halfWindow, gap}),
                   trace(state, candidate, candidate.entry, {-1, +1, halfWindow, gap})};
    };
    const Leg leg = traced_by(_vk_dm_trace_edge);
    if (leg.length() < kMinLegModules * candidate.moduleWidth) return std::nullopt;
    if (state.page.midTonesFound && state.settings->DataMatrixSearchLevel > 5) {
        const Leg greyLeg = traced_by(_vk_dm_trace_edge_grey);
        if (greyLeg.length() > 1.1 * leg.length()) return greyLeg;
    }
    return leg;
}

// How far the ink reaches to the right of one end of the leg.
Point far_point_from(const BarcodeState& state, const dmbar& candidate, const Leg& leg, Point end) {
    const int window = std::max(4, nearest(candidate.moduleWidth / 3));
    const Point downwards = findRHS(state, candidate, end, +1, window);
    const Point upwards = findRHS(state, candidate, end, -1, window);
    const Point far = downwards.x >= upwards.x ? downwards : upwards;
    return std::abs(far.y - end.y) > (leg.bottom.y - leg.top.y) / 2 ? end : far;
}

// The second leg starts at whichever end of the first leads farther.
bool find_corners(const BarcodeState& state, dmbar& candidate, const Leg& leg) {
    const Point fromTop = far_point_from(state, candidate, leg, leg.top);
    const Point fromBottom = far_point_from(state, candidate, leg, leg.bottom);
    candidate.flipped = fromTop.x > fromBottom.x;
    candidate.a = candidate.flipped ? leg.bottom : leg.top;
    candidate.b = candidate.flipped ? fromTop : fromBottom;
    candidate.c = candidate.flipped ? leg.top : leg.bottom;
    if (candidate.b.x - candidate.c.x < kMinBaseModules * candidate.moduleWidth) return false;

    const EdgeSearch outwards{.side = +1, .step = candidate.flipped ? -1 : +1, .halfWindow = 2, .gapTolerance = 1};
    candidate.b.y = _vk_dm_trace_edge(state, candidate, candidate.b, outwards).y;
    return _vk_dm_check_corners(state, candidate);
}

// The end of a leg at right angles to the one from `corner` to `model`, as long as it, and on the side of `hint`.
Point square_leg_end(Point corner, Point model, Point hint) {
    const Point turned{corner.y - model.y, model.x - corner.x};
    const int64_t agreement = int64_t{turned.x} * (hint.x - corner.x) + int64_t{turned.y} * (hint.y - corner.y);
    const int sign = agreement < 0 ? -1 : +1;
    return {corner.x + sign * turned.x, corner.y + sign * turned.y};
}

// One leg of a square symbol may be cut short by damage or prolonged by other print.
bool locate_with_equal_legs(BarcodeState& state, dmbar candidate) {
    candidate.equalisedLegs = true;
    dmbar byLeftLeg = candidate;
    byLeftLeg.b = square_leg_end(candidate.c, candidate.a, candidate.b);
    dmbar byBaseLeg = candidate;
    byBaseLeg.a = square_leg_end(candidate.c, candidate.b, candidate.a);
    return _vk_datamatrix_locate(state, byLeftLeg) || _vk_datamatrix_locate(state, byBaseLeg);
}

// Leaves the first leg in `traced` when it gets that far.
bool _vk_vlineQuickTest(BarcodeState& state, dmbar& candidate, int stretchLength, std::optional<Leg>& traced) {
    if (!leg_ends_near(state, candidate, stretchLength) || out_of_2d_time(state)) return false;
    const std::optional<Leg> leg = trace_leg(state, candidate);
    if (!leg) return false;
    traced = leg;
    if (!find_corners(state, candidate, *leg)) return false;
    return _vk_datamatrix_locate(state, candidate) ||
           (candidate.unequalLegs && locate_with_equal_legs(state, candidate));
}

// Takes the symbol for a square on the one leg that could be traced.
bool _vk_datamatrix_find_l(BarcodeState& state, dmbar candidate, const Leg& leg) {
    constexpr double kMinModuleWidth = 10;
    if (leg.top.x == leg.bottom.x || leg.top.y == leg.bottom.y || candidate.moduleWidth < kMinModuleWidth) return false;
    if (candidate.legRatio > 0 && candidate.legRatio < 1.2) return false;
    if (leg.length() < kMinBaseModules * candidate.moduleWidth) return false;

    for (const bool flipped : {false, true}) {
        candidate.flipped = flipped;
        candidate.a = flipped ? leg.bottom : leg.top;
        candidate.c = flipped ? leg.top : leg.bottom;
        candidate.b = square_leg_end(candidate.c, candidate.a, {candidate.c.x + 1, candidate.c.y});
        if (_vk_datamatrix_locate(state, candidate)) return true;
    }
    return false;
}

// `index` is that of the stretch's first run: a space begins a light symbol on a dark ground.
bool _vk_datamatrix(BarcodeState& state, int row, int position, const Stretch& stretch, size_t index) {
    const Point entry{position, _vk_skew_row_at(state, position, row)};
    if (lies_in_read_datamatrix(state, entry)) return false;
    dmbar candidate{.entry = entry,
                    .moduleWidth = static_cast<double>(stretch.length) / stretch.modules,
                    .nModules = stretch.modules,
                    .lightOnDark = index % 2 == 0};
    _vk_free_run_cache(state);
    VK_TRACE(state, "_vk_datamatrix iRow = %d, iPos = %d, len = %d, nModules = %d\n", row, position, stretch.length,
             stretch.modules);

    std::optional<Leg> leg;
    if (_vk_vlineQuickTest(state, candidate, stretch.length, leg)) return true;
    if (state.settings->DotDataMatrixSupport && candidate.moduleWidth > 3) {
        candidate.dots = true;
        if (_vk_vlineQuickTest(state, candidate, stretch.length, leg)) return true;
    }
    return leg && state.settings->DataMatrixSearchLevel > 5 && _vk_datamatrix_find_l(state, candidate, *leg);
}

// The widths that the runs of a stretch may have, judged by its first run.
struct RunRange {
    uint32_t narrowest, span;  // span: widest - narrowest

    // The narrowest is ((first - first / 7) / 2 + first / 7) / 4, where each division rounds down.
    explicit RunRange(uint16_t first) : narrowest((first + first / 7u) / 8), span(7 * first - narrowest) {}
    // Below `narrowest`, the difference wraps round past any span.
    bool contains(uint32_t run) const { return run - narrowest <= span; }
};

// The first run and the pairs after it that keep its pitch. Pairs, because spreading ink does not change their width.
Stretch measure_stretch(const BarcodeSettings& settings, std::span<const Run> runs, const RunRange& range) {
    constexpr int kMaxModules = 15;
    const auto [pitchDivisor, minPitchTolerance, minRunDivisor] = settings.DataMatrixParams;
    const int first = runs[0];
    const int pitch = first + runs[1];
    const int pitchTolerance = std::max<int>(pitch / pitchDivisor, minPitchTolerance);
    const int minRun = std::max(pitch / minRunDivisor, 1);

    Stretch stretch{.length = first, .modules = 1};
    if (first < minRun) return stretch;
    for (size_t i = 1; i + 1 < runs.size() && stretch.modules < kMaxModules; i += 2) {
        const int pair = runs[i] + runs[i + 1];
        if (!range.contains(runs[i]) || !range.contains(runs[i + 1])) break;
        if (std::abs(pair - pitch) > pitchTolerance || runs[i] < minRun) break;
        stretch.length += pair;
        stretch.modules += 2;
    }
    return stretch;
}

// Whether the two pairs after the first run, which every stretch long enough takes in, have widths it may have. Most
// places fail this, and it needs none of the divisions of measure_stretch.
bool may_be_long_enough(std::span<const Run> runs, const RunRange& range) {
    return range.contains(runs[1]) && range.contains(runs[2]) && range.contains(runs[3]) && range.contains(runs[4]);
}

// Narrow runs alternate by chance more often than wide ones do, so it takes more of them.
bool is_long_enough(const Stretch& stretch, int firstRun) {
    return stretch.modules - 1 > std::max(3, 10 - firstRun);
}

// The index of the quiet zone after a symbol that begins at `start`, or of the end of the line.
std::optional<size_t> quiet_zone_after(std::span<const Run> runs, size_t start, int quietWidth) {
    const size_t limit = start + 1 + kDataMatrixSquares.back().columns;
    for (size_t i = start + 1; i < limit; ++i) {
        if (i + 1 >= runs.size() || runs[i] >= quietWidth) return i;
    }
    return std::nullopt;
}

// Bit k is set where runs[k] is as wide as a quiet zone, for 8 runs.
struct QuietTest {
    platform::Runs8 narrower;  // than a quiet zone, in every lane
    uint32_t always;           // all bits when every run is quiet, a width of 0 too

    explicit QuietTest(int quietWidth)
        : narrower(platform::splat_runs8(std::max(quietWidth, 1) - 1)), always(quietWidth <= 0 ? 0xFF : 0) {}
    uint32_t quiet_runs8(const Run* runs) const {
        return platform::lane_bits(platform::load_runs8(runs) > narrower) | always;
    }
};

// Where runs begin along the line, summed up only when asked for and from where it was last asked for.
struct LinePosition {
    size_t index = 0;
    int x = 0;

    int of(std::span<const Run> runs, size_t run) {
        for (; index < run; ++index) x += runs[index];
        return x;
    }
};

// Tries the stretch that begins at run `i`, and returns the run to go on from: past the symbol if one was read.
// The caller has seen that the stretch, whose runs have widths in `range`, may be long enough.
size_t try_stretch_at(BarcodeState& state, int row, std::span<const Run> runs, size_t i, const RunRange& range,
                      LinePosition& position) {
    const Stretch stretch = measure_stretch(*state.settings, runs.subspan(i), range);
    if (!is_long_enough(stretch, runs[i])) return i + 1;
    const std::optional<size_t> quietZone = quiet_zone_after(runs, i, state.pass.quietWidth);
    const bool read = quietZone && _vk_datamatrix(state, row, position.of(runs, i), stretch, i);
    return read ? *quietZone : i + 1;
}

}  // namespace

void ProcessRunsDataMatrix(BarcodeState& state, int row, std::span<const Run> runs) {
    constexpr size_t kFewestRuns = 9;  // of a timing edge
    VK_TRACE(state, "ProcessRunsDataMatrix iRow = %d, length = %d\n", row, static_cast<int>(runs.size()));
    if (runs.size() <= kFewestRuns) return;
    static_assert(kFewestRuns + 3 > platform::kRunLanes,
                  "a block of 8 runs that begins before end - 1 ends in the line");
    const size_t end = runs.size() - kFewestRuns;
    LinePosition position;
    size_t next = 0;  // where the stretch last tried leaves the line to go on from
    const auto try_from = [&](size_t i) {
        if (i < next) return;
        const RunRange range(runs[i]);
        next =
            may_be_long_enough(runs.subspan(i), range) ? try_stretch_at(state, row, runs, i, range, position) : i + 1;
    };
    // A stretch may begin at either end of the margin, when the first run is an empty space, or after a quiet zone.
    try_from(0);
    if (end > 1) try_from(1);
    if (end > 2 && runs[0] == 0) try_from(2);
    const QuietTest test(state.pass.quietWidth);
    for (size_t block = 1; block + 1 < end; block += platform::kRunLanes) {
        for (uint32_t quiet = test.quiet_runs8(runs.data() + block); quiet != 0; quiet &= quiet - 1) {
            const size_t start = block + std::countr_zero(quiet) + 1;
            if (start >= end) return;
            try_from(start);
        }
    }
}

}  // namespace vemrak
