#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace vemrak {

struct Point {
    int32_t x = 0, y = 0;
};

// Rows count from the top of the page.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a reader saw a symbol, in pixels of the bitmap under scan.
struct BarcodeGeometry {
    Rect rect;
    std::array<Point, 4> corners{};
};

// The way a symbol reads on the page. The four main directions are also the bits of the ScanDirection setting.
enum Direction : uint16_t {
    kRightward = 1,
    kDownward = 2,
    kLeftward = 4,
    kUpward = 8,
    kDownRight = 16,
    kDownLeft = 32,
    kUpLeft = 64,
    kUpRight = 128,
};

constexpr bool is_horizontal(uint16_t direction) {
    return direction == kRightward || direction == kLeftward;
}
constexpr bool is_vertical(uint16_t direction) {
    return direction == kDownward || direction == kUpward;
}

constexpr int64_t width_of(const Rect& rect) {
    return int64_t{rect.right} - rect.left;
}
constexpr int64_t height_of(const Rect& rect) {
    return int64_t{rect.bottom} - rect.top;
}

constexpr Point centre_of(const Rect& rect) {
    return {static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
            static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
}

constexpr Rect rect_between(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

constexpr Rect ordered(const Rect& rect) {
    return rect_between({rect.left, rect.top}, {rect.right, rect.bottom});
}

constexpr Rect union_of(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

constexpr Rect bounding_box(const std::array<Point, 4>& points) {
    return union_of(rect_between(points[0], points[1]), rect_between(points[2], points[3]));
}

constexpr Rect clipped_at_zero(const Rect& rect) {
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::max(rect.right, 0), std::max(rect.bottom, 0)};
}

constexpr Rect widened(const Rect& rect, int32_t margin) {
    return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
}

// Edges count as part of a rectangle in the three tests below.
constexpr bool rects_meet(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

constexpr bool contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

constexpr bool contains(const Rect& rect, Point point) {
    return contains(rect, rect_between(point, point));
}

struct Overlap {
    int ofFirst = 0, ofSecond = 0;
};

// The area that two rectangles share, in percent of each; 0 and 0 when they are apart or only touch.
constexpr Overlap _vk_rect_overlap_percent(const Rect& a, const Rect& b) {
    const Rect shared{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    if (width_of(shared) <= 0 || height_of(shared) <= 0) return {};
    const auto area = [](const Rect& r) {
        return static_cast<double>(width_of(r)) * static_cast<double>(height_of(r));
    };
    return {static_cast<int>(area(shared) * 100 / area(a)), static_cast<int>(area(shared) * 100 / area(b))};
}

}  // namespace vemrak
