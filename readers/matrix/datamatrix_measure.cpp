/*
 * Straightens the legs of a candidate and estimates how many modules its timing edges hold. The
 * corners have to be adjusted before anything is counted, because the edge lengths are taken from
 * them. A known module width is divided into the edge; for corners taken from a region, the dark
 * runs of the timing line are counted instead. Either count is then turned into the nearest sides
 * of square symbols, which the size search tries in that order.
 */
#include "readers/matrix/datamatrix_measure.h"

#include <algorithm>

#include "readers/matrix/datamatrix_sizes.h"

namespace vemrak {
namespace {

// Moves the leg from c to `end` along the coordinate `across`, to where three probes from the border of the box agree.
void adjust_leg(const BarcodeState& state, dmbar& candidate, Point& end, int32_t Point::*across, int border, int step) {
    std::array<int, 3> found{};
    for (int quarter = 1; quarter <= 3; ++quarter) {
        Point probe{candidate.c.x + (end.x - candidate.c.x) * quarter / 4,
                    candidate.c.y + (end.y - candidate.c.y) * quarter / 4};
        // A probe may go twice as far as the leg lies from the border. If one finds no ink by
        // then, the leg stays as it was.
        const int reach = 2 * std::abs(probe.*across - border);
        for (probe.*across = border; !_vk_dm_pixel(state, candidate, probe.x, probe.y); probe.*across += step) {
            if (std::abs(probe.*across - border) > reach) return;
        }
        found[quarter - 1] = probe.*across;
    }
    // Probes more than a pixel apart did not meet one straight edge. Finds of 12, 12 and 13 are
    // accepted and average to 12.
    if (std::ranges::max(found) - std::ranges::min(found) > 1) return;
    end.*across = candidate.c.*across = nearest((found[0] + found[1] + found[2]) / 3.0);
}

// The dark runs on the line that lies `inset` pixels inside the timing edge from `from` to d.
int _vk_dm_count_timing(const BarcodeState& state, const dmbar& candidate, Point from, double inset) {
    const Point to = candidate.d();
    // The start is moved from the edge towards c by this fraction of the leg, and the line then
    // runs parallel to the edge.
    const double depth = inset / distance(from, candidate.c);
    const double startX = from.x + (candidate.c.x - from.x) * depth;
    const double startY = from.y + (candidate.c.y - from.y) * depth;
    // One sample for each pixel along the longer coordinate, so that no module is stepped over on
    // a slanted edge.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    int runs = 0;
    bool wasDark = false;
    for (int i = 0; i < steps; ++i) {
        const double part = static_cast<double>(i) / steps;
        const bool dark = _vk_dm_pixel(state, candidate, nearest(startX + (to.x - from.x) * part),
                                       nearest(startY + (to.y - from.y) * part));
        // Only a change from light to dark counts. Timing modules alternate, so ten of them give
        // five runs, and the callers double the result.
        runs += dark && !wasDark;
        wasDark = dark;
    }
    return runs;
}

// A first count close to the edge tells the module width, and with it the middle of the timing line.
int count_modules(const BarcodeState& state, const dmbar& candidate, Point from, double length) {
    constexpr double kFirstInset = 1.5;
    const int rough = 2 * _vk_dm_count_timing(state, candidate, from, kFirstInset);
    if (rough == 0) return 0;
    // For a length of 100 and a rough count of 20, a module is 5 wide and its middle lies 2 pixels
    // inside the edge.
    return 2 * _vk_dm_count_timing(state, candidate, from, std::max(length / rough / 2 - 0.5, 1.0));
}

SizeEstimates estimates_around(int modules) {
    const auto side = [](ptrdiff_t index) {
        return index >= 0 && index < std::ssize(kDataMatrixSquares) ? kDataMatrixSquares[index].rows : kNoEstimate;
    };
    // The first square that is not smaller than the count; the table must be sorted by rows for
    // this.
    const ptrdiff_t above =
        std::ranges::lower_bound(kDataMatrixSquares, modules, {}, &DataMatrixSize::rows) - kDataMatrixSquares.begin();
    if (above == 0) return {side(0), side(1), kNoEstimate};
    // A tie goes to the larger side: 29 lies midway between 26 and 32, so 32 comes first, then 26,
    // then the next side above 32. A count beyond the table falls back on its last side.
    const bool nearerAbove = side(above) != kNoEstimate && side(above) - modules <= modules - side(above - 1);
    if (nearerAbove) return {side(above), side(above - 1), side(above + 1)};
    return {side(above - 1), side(above), side(above - 2)};
}

}  // namespace

void adjustCornersNormal(const BarcodeState& state, dmbar& candidate) {
    // The adjustment gives both ends of a leg the same coordinate, which would spoil a skewed
    // finder taken from a region.
    if (candidate.fromCorners || candidate.dots) return;
    const Rect box = box_around(candidate);
    adjust_leg(state, candidate, candidate.a, &Point::x, box.left, +1);
    adjust_leg(state, candidate, candidate.b, &Point::y, candidate.flipped ? box.top : box.bottom,
               candidate.flipped ? +1 : -1);
    VK_TRACE(state, "AFTER adjustCornersNormal a = %d,%d, b = %d,%d, c = %d,%d\n", candidate.a.x, candidate.a.y,
             candidate.b.x, candidate.b.y, candidate.c.x, candidate.c.y);
}

std::optional<SizeEstimates> _vk_dm_module_count(const BarcodeState& state, const dmbar& candidate, Axis axis) {
    constexpr double kMinEdge = 9;
    const Point from = axis == Axis::kColumns ? candidate.a : candidate.b;
    // Corners are pixels that belong to the symbol: from 10 to 109 is a distance of 99 but an edge
    // of 100.
    const double length = distance(from, candidate.d()) + 1;
    if (length < kMinEdge) return std::nullopt;
    // Candidates built from a region are given no module width, so theirs has to be counted.
    const int modules =
        candidate.fromCorners ? count_modules(state, candidate, from, length) : nearest(length / candidate.moduleWidth);
    if (modules == 0) return std::nullopt;
    return estimates_around(modules);
}

}  // namespace vemrak
