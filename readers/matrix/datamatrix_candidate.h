// A DataMatrix candidate, and the page as it sees it.
//
// Coordinates are those of the reading under way: x is the position along the scan line and y its row. A candidate
// therefore always has a finder leg on its left, whichever way the symbol lies on the page.
#pragma once

#include <cmath>
#include <limits>
#include <utility>

#include "engine/runs.h"
#include "engine/state.h"

namespace vemrak {

//     a . # . # . d
//     #           #      The solid legs of the finder meet at c. The picture may also be upside down.
//     #           .
//     c # # # # # b
struct dmbar {
    Point a, b, c;
    Point entry;             // where the scan line met the symbol
    double moduleWidth = 1;  // pixels
    int nModules = 0;        // that the module width was measured over
    double legRatio = -1;    // longer to shorter; -1 while unknown

    bool lightOnDark = false;
    bool dots = false;           // dot-peened: the modules do not touch
    bool fromCorners = false;    // made from a skewed region, so nothing is known of its modules
    bool flipped = false;        // c is at the top
    bool unequalLegs = false;    // they differ, but not as much as those of most rectangles
    bool equalisedLegs = false;  // one has since been rebuilt from the other

    Point offset;  // added to every grid point, in 1 / `scale` pixels
    int scale = 1;
    int darkPercent = 0;  // of the modules sampled last

    Point d() const { return {a.x + b.x - c.x, a.y + b.y - c.y}; }
};

inline double distance(Point from, Point to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline int nearest(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

inline Point to_bitmap(const BarcodeState& state, Point point) {
    if (state.pass.reversedLength != 0) point.x = state.pass.reversedLength - 1 - point.x;
    return state.pass.kind == kVerticalPass ? Point{state.page.grey.width - 1 - point.y, point.x} : point;
}

// With the polarity applied: the symbol's modules are dark, and all beyond the page is white.
inline int symbol_grey(const BarcodeState& state, const dmbar& candidate, int x, int y) {
    const Point point = to_bitmap(state, {x, y});
    const int grey = grey_at(state.page.grey, point.x, point.y);
    return candidate.lightOnDark && is_inside(state.page.grey, point.x, point.y) ? 255 - grey : grey;
}

// Whether the pixel has the colour of the finder.
inline bool _vk_dm_pixel(const BarcodeState& state, const dmbar& candidate, int x, int y) {
    const int threshold = state.pass.lineThreshold > 0 && !state.page.grey.twoLevel ? state.pass.lineThreshold : 128;
    const Point point = to_bitmap(state, {x, y});
    if (!is_inside(state.page.grey, point.x, point.y)) return false;
    return (grey_at(state.page.grey, point.x, point.y) < threshold) != candidate.lightOnDark;
}

// The x (or y) for which 0 <= start + step * x < size, where step is -1, 0 or +1.
struct Span {
    int begin = 0, end = 0;

    bool contains(int at) const { return at >= begin && at < end; }
};

inline Span steps_inside(int start, int step, int size) {
    if (step == 0) {
        return start >= 0 && start < size ? Span{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}
                                          : Span{};
    }
    return step > 0 ? Span{-start, size - start} : Span{start - size + 1, start + 1};
}

inline Span overlap(Span a, Span b) {
    return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
}

// The reading as the finder sees it, with the way to the page worked out once for all its pixels. Each axis of the
// reading runs along one axis of the page.
struct FinderView {
    GreyPage page;
    Point origin;                        // on the page, of (0, 0); it may lie beyond it
    Point xStep, yStep;                  // on the page, from one x or y to the next
    ptrdiff_t offset = 0;                // of (0, 0) from the page's top row, in bytes of a grey page
    ptrdiff_t xStride = 0, yStride = 0;  // in bytes of a grey page
    Span xs, ys;                         // that lie on the page
    int threshold = 128;
    bool lightOnDark = false;
};

inline Point swapped(Point point) {
    return {point.y, point.x};
}

// How a view reads the vertical pass, whose lines are the columns of the page. A trace steps from line to line along
// the rows of the page, where the cache lines of its window serve 64 steps; a search along a line reads the columns as
// the pass has transposed them, where they have been, so that its pixels lie next to each other in memory.
enum class ViewLayout { kAcrossLines, kAlongLines };

inline FinderView finder_view(const BarcodeState& state, const dmbar& candidate,
                              ViewLayout layout = ViewLayout::kAcrossLines) {
    GreyPage page = state.page.grey;
    Point origin = to_bitmap(state, {0, 0});
    const Point alongX = to_bitmap(state, {1, 0});
    const Point alongY = to_bitmap(state, {0, 1});
    Point xStep{alongX.x - origin.x, alongX.y - origin.y};
    Point yStep{alongY.x - origin.x, alongY.y - origin.y};
    if (layout == ViewLayout::kAlongLines && state.pass.kind == kVerticalPass && transposed_grey_page(state, page)) {
        origin = swapped(origin);
        xStep = swapped(xStep);
        yStep = swapped(yStep);
    }
    const auto inside = [&](Point step) {
        return overlap(steps_inside(origin.x, step.x, page.width), steps_inside(origin.y, step.y, page.height));
    };
    return {.page = page,
            .origin = origin,
            .xStep = xStep,
            .yStep = yStep,
            .offset = origin.y * page.rowStep + origin.x,
            .xStride = xStep.y * page.rowStep + xStep.x,
            .yStride = yStep.y * page.rowStep + yStep.x,
            .xs = inside(xStep),
            .ys = inside(yStep),
            .threshold = state.pass.lineThreshold > 0 && !page.twoLevel ? state.pass.lineThreshold : 128,
            .lightOnDark = candidate.lightOnDark};
}

// A pixel of a black-and-white page, whose rows are `rowStep` bytes apart: a set bit is black, and the most
// significant bit is the leftmost pixel.
inline bool is_black_bit(const uint8_t* topRow, ptrdiff_t rowStep, int x, int y) {
    return (topRow[y * rowStep + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

// One row of a FinderView, with all that its pixels need held by value, so that a loop over them keeps it at hand.
struct FinderRow {
    const uint8_t* topRow = nullptr;
    ptrdiff_t rowStep = 0;
    ptrdiff_t offset = 0;  // of x = 0, in bytes of a grey page
    ptrdiff_t stride = 0;  // from one x to the next, in bytes of a grey page
    Point at;              // on the page, of x = 0
    Point step;            // on the page, from one x to the next
    Span xs;               // that lie on the page
    int threshold = 128;
    bool lightOnDark = false;
    bool twoLevel = false;
};

inline FinderRow finder_row(const FinderView& view, int y) {
    return {.topRow = view.page.topRow,
            .rowStep = view.page.rowStep,
            .offset = view.offset + y * view.yStride,
            .stride = view.xStride,
            .at = {view.origin.x + view.yStep.x * y, view.origin.y + view.yStep.y * y},
            .step = view.xStep,
            .xs = view.ys.contains(y) ? view.xs : Span{},
            .threshold = view.threshold,
            .lightOnDark = view.lightOnDark,
            .twoLevel = view.page.twoLevel};
}

// The same as _vk_dm_pixel at (x, the row's y).
inline bool is_finder_pixel(const FinderRow& row, int x) {
    if (!row.xs.contains(x)) return false;
    bool darker;  // than the threshold
    if (row.twoLevel) {
        const int pageX = row.at.x + row.step.x * x;
        const int pageY = row.at.y + row.step.y * x;
        darker = is_black_bit(row.topRow, row.rowStep, pageX, pageY);
    } else {
        darker = row.topRow[row.offset + x * row.stride] < row.threshold;
    }
    return darker != row.lightOnDark;
}

// The same as _vk_dm_pixel, through the view.
inline bool is_finder_pixel(const FinderView& view, Point point) {
    if (!view.xs.contains(point.x) || !view.ys.contains(point.y)) return false;
    const GreyPage& page = view.page;
    bool darker;  // than the threshold
    if (page.twoLevel) {
        const int pageX = view.origin.x + view.xStep.x * point.x + view.yStep.x * point.y;
        const int pageY = view.origin.y + view.xStep.y * point.x + view.yStep.y * point.y;
        darker = is_black_bit(page.topRow, page.rowStep, pageX, pageY);
    } else {
        darker = page.topRow[view.offset + point.x * view.xStride + point.y * view.yStride] < view.threshold;
    }
    return darker != view.lightOnDark;
}

// The bounding box of the corners, with a margin.
inline Rect box_around(const dmbar& candidate) {
    constexpr int kMargin = 5;
    return widened(bounding_box({candidate.a, candidate.b, candidate.c, candidate.d()}), kMargin);
}

}  // namespace vemrak
