#include "readers/matrix/datamatrix_edges.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vemrak {
namespace {

bool is_row(const BarcodeState& state, int y) {
    return y >= 0 && y < state.pass.lineCount;
}

// The dark pixel nearest to `around` that has a light one on the given side; the left one of two as near.
template <typename IsDark>
[[gnu::always_inline]] inline std::optional<int> nearest_edge(IsDark is_dark, int around, int side, int reach) {
    const auto is_edge = [&](int x) { return is_dark(x) && !is_dark(x + side); };
    if (is_edge(around)) return around;
    for (int distance = 1; distance <= reach; ++distance) {
        if (is_edge(around - distance)) return around - distance;
        if (is_edge(around + distance)) return around + distance;
    }
    return std::nullopt;
}

// The same on the row of `around`. Inlined, so that the tracer's loop keeps the view in registers from row to row.
[[gnu::always_inline]] inline std::optional<int> edge_near(const FinderView& view, Point around, int side, int reach) {
    const FinderRow row = finder_row(view, around.y);
    const bool onGreyPage =
        !row.twoLevel && row.xs.contains(around.x - reach - 1) && row.xs.contains(around.x + reach + 1);
    if (!onGreyPage) return nearest_edge([&](int x) { return is_finder_pixel(row, x); }, around.x, side, reach);
    // The window and its neighbours lie on a grey page, so no pixel needs the tests of is_finder_pixel.
    const auto is_dark = [&](int x) {
        return (row.topRow[row.offset + x * row.stride] < row.threshold) != row.lightOnDark;
    };
    return nearest_edge(is_dark, around.x, side, reach);
}

// Out of line, so that the rare rows at the border leave the tracer's loop its registers.
[[gnu::noinline]] std::optional<int> edge_near_anywhere(const FinderView& view, Point around, int side, int reach) {
    return edge_near(view, around, side, reach);
}

// The rows of a grey page as the tracer reads them: dark is `(pixel ^ flip) < limit`, which takes the polarity in.
struct GreyRows {
    const uint8_t* origin;  // x = 0 of row 0
    ptrdiff_t xStride, yStride;
    Span xs, ys;
    int flip, limit;
};

GreyRows grey_rows(const FinderView& view) {
    return {.origin = view.page->topRow + view.offset,
            .xStride = view.xStride,
            .yStride = view.yStride,
            .xs = view.xs,
            .ys = view.ys,
            .flip = view.lightOnDark ? 0xFF : 0,
            .limit = view.lightOnDark ? 256 - view.threshold : view.threshold};
}

// The part of a trace that keeps to a grey page, each row from the pixels alone; the rest goes through edge_near.
template <int kSide>
Point trace_grey_edge(const BarcodeState& state, const FinderView& view, Point start, const EdgeSearch& search) {
    const GreyRows rows = grey_rows(view);
    const int reach = search.halfWindow;
    // Where a window and its neighbours lie on the page: the rows, and the pixels at its middle.
    const Span ys = overlap(rows.ys, {0, state.pass.lineCount});
    const Span centres{rows.xs.begin + reach + 1, rows.xs.end - reach - 1};
    Point end = start;
    int missing = 0;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        std::optional<int> x;
        if (ys.contains(y) && centres.contains(end.x)) {
            const uint8_t* row = rows.origin + y * rows.yStride;
            const auto is_dark = [&](int at) { return (row[at * rows.xStride] ^ rows.flip) < rows.limit; };
            x = nearest_edge(is_dark, end.x, kSide, reach);
        } else {
            x = edge_near_anywhere(view, {end.x, y}, kSide, reach);
        }
        if (x) {
            end = {*x, y};
            missing = 0;
        } else if (++missing > search.gapTolerance) {
            break;
        }
    }
    return end;
}

// The last dark pixel before a gap of more than `maxGap` light ones; left of the start when there is none.
int end_of_dark_run(const FinderView& view, Point start, int maxGap) {
    const FinderRow row = finder_row(view, start.y);
    int last = start.x - 1;
    for (int x = start.x; x <= last + maxGap + 1; ++x) {
        if (is_finder_pixel(row, x)) last = x;
    }
    return last;
}

struct GreyEdge {
    int contrast;  // of the steepest slope
    int move;      // towards it: -1, 0 or +1
    int darkest;
};

GreyEdge grey_edge_at(const BarcodeState& state, const dmbar& candidate, Point at, int side) {
    std::array<int, 5> grey{};  // from the light side to the dark one
    for (int i = 0; i < 5; ++i) grey[i] = symbol_grey(state, candidate, at.x + side * (2 - i), at.y);
    const int outer = grey[0] - grey[2];
    const int middle = grey[1] - grey[3];
    const int inner = grey[2] - grey[4];
    const int steepest = std::max({outer, middle, inner});
    return {.contrast = steepest,
            .move = middle == steepest ? 0 : (outer == steepest ? side : -side),
            .darkest = std::ranges::min(grey)};
}

// Once the course of an edge is known, it may drift at up to twice the rate that it has so far.
bool may_drift(int rows, int drift, int rowsSinceMove) {
    constexpr int kSettlingRows = 20;
    return rows < kSettlingRows || drift == 0 || rowsSinceMove >= rows / (2 * drift);
}

}  // namespace

bool _vk_vlineQuickTest_dy(const BarcodeState& state, const dmbar& candidate, Point point, int dy) {
    constexpr int kProbes = 4;
    if (dy <= kProbes || candidate.dots) return true;
    const auto shows_dark = [&](int step) {
        for (int rows = dy - kProbes; rows < dy; ++rows) {
            if (_vk_dm_pixel(state, candidate, point.x, point.y + step * rows)) return true;
        }
        return false;
    };
    return shows_dark(+1) != shows_dark(-1);
}

Point _vk_dm_trace_edge(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search) {
    if (candidate.dots) return _vk_dm_trace_edge_grey(state, candidate, start, search);
    const FinderView view = finder_view(state, candidate);
    if (!view.page->twoLevel) {
        return search.side > 0 ? trace_grey_edge<+1>(state, view, start, search)
                               : trace_grey_edge<-1>(state, view, start, search);
    }
    Point end = start;
    int missing = 0;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        if (const auto x = edge_near(view, {end.x, y}, search.side, search.halfWindow)) {
            end = {*x, y};
            missing = 0;
        } else if (++missing > search.gapTolerance) {
            break;
        }
    }
    return end;
}

Point _vk_dm_trace_edge_grey(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search) {
    constexpr int kMinContrast = 10;
    constexpr int kMaxBrightening = 100;
    const int gapTolerance = candidate.dots ? 2 * search.gapTolerance : search.gapTolerance;
    const int firstDarkest = grey_edge_at(state, candidate, start, search.side).darkest;
    int lastDarkest = firstDarkest;
    int lastMove = start.y;
    int missing = 0;
    Point end = start;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        const GreyEdge edge = grey_edge_at(state, candidate, {end.x, y}, search.side);
        if (edge.contrast < kMinContrast || edge.darkest > std::min(firstDarkest, lastDarkest) + kMaxBrightening) {
            if (++missing > gapTolerance) break;
            continue;
        }
        if (edge.move != 0 && may_drift(std::abs(y - start.y), std::abs(end.x - start.x), std::abs(y - lastMove))) {
            end.x += edge.move;
            lastMove = y;
        }
        end.y = y;
        lastDarkest = edge.darkest;
        missing = 0;
    }
    return end;
}

Point findRHS(const BarcodeState& state, const dmbar& candidate, Point corner, int step, int window) {
    VK_TRACE(state, "findRHS from point %d, %d\n", corner.x, corner.y);
    const int module = static_cast<int>(candidate.moduleWidth);
    if (candidate.dots) window *= 2;
    const FinderView view = finder_view(state, candidate);
    const auto edge = edge_near(view, corner, -1, window);
    if (!edge) return corner;

    // A gap as wide as a module would let a timing edge pass for a solid leg.
    const int maxGap = std::min(window, candidate.dots ? module - 1 : module / 2);
    const int stride = candidate.dots || module <= 5 ? 1 : module / (module > 10 ? 10 : 5);
    Point end{end_of_dark_run(view, {*edge, corner.y}, candidate.dots ? 0 : module / 5), corner.y};
    for (int y = corner.y + step * stride; is_row(state, y) && std::abs(y - end.y) <= window; y += step * stride) {
        const int x = end_of_dark_run(view, {end.x - 2, y}, maxGap);
        if (x < end.x - 1) break;
        if (x > end.x) end = {x, y};
    }
    return end;
}

}  // namespace vemrak
