// A DataMatrix candidate, and the page as it sees it.
//
// Coordinates are those of the reading under way: x is the position along the scan line and y its row. A candidate
// therefore always has a finder leg on its left, whichever way the symbol lies on the page.
#pragma once

#include <cmath>
#include <utility>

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

// The bounding box of the corners, with a margin.
inline Rect box_around(const dmbar& candidate) {
    constexpr int kMargin = 5;
    return widened(bounding_box({candidate.a, candidate.b, candidate.c, candidate.d()}), kMargin);
}

}  // namespace vemrak
