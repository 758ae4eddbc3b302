#include "engine/edge_following.h"

#include <cstdlib>

#include "engine/line_buffers.h"
#include "engine/runs.h"
#include "engine/state.h"

namespace vemrak {
namespace {

constexpr int kSearchReach = 20;
constexpr int kFollowReach = 10;
constexpr int kLargestDrift = 2;  // of the edge from row to row, and of the bar's width along its whole height

struct BarEdge {
    int position = 0;
    int barWidth = 0;  // as far as the window shows it
};

// The edge nearest to `pixel`, among those less than `reach` away.
std::optional<BarEdge> nearest_edge(BarcodeState& state, int row, int pixel, int reach, BarSide side) {
    Run runs[2 * kSearchReach + 4 + kRunSlack];
    const int count = extract_window_runs(state, line_of_row(state, row), runs, std::max(pixel - reach, 0),
                                          std::max(pixel + reach, 0));
    std::optional<BarEdge> nearest;
    int nearestDistance = reach, position = 0;
    for (int bar = 1; bar < count; bar += 2) {
        const int start = position + runs[bar - 1];
        position = start + runs[bar];
        const int edge = side == BarSide::kLeading ? start : position;
        if (std::abs(edge - pixel) >= nearestDistance) continue;
        nearestDistance = std::abs(edge - pixel);
        nearest = {.position = edge, .barWidth = runs[bar]};
    }
    return nearest;
}

// The last point at which the edge is still seen, going from `from` by `step` rows.
Point follow(BarcodeState& state, Point from, int step, int barWidth, BarSide side) {
    for (int row = from.y + step; row >= 0 && row < state.pass.lineCount; row += step) {
        const std::optional<BarEdge> edge = nearest_edge(state, row, from.x, kFollowReach, side);
        if (!edge || std::abs(edge->position - from.x) > kLargestDrift) break;
        if (std::abs(edge->barWidth - barWidth) > kLargestDrift) break;
        from = {edge->position, row};
    }
    return from;
}

}  // namespace

std::optional<Rect> _vk_follow_edge(BarcodeState& state, int row, int pixel, BarSide side) {
    const std::optional<BarEdge> edge = nearest_edge(state, row, pixel, kSearchReach, side);
    if (!edge) return std::nullopt;
    const Point start{edge->position, row};
    const int barWidth = std::min(edge->barWidth, kFollowReach);
    return rect_between(follow(state, start, -1, barWidth, side), follow(state, start, +1, barWidth, side));
}

}  // namespace vemrak
