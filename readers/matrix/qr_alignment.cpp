#include "readers/matrix/qr_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vemrak {
namespace {

// In modules around the predicted centre. The narrow search is for a wide one that met more than one pattern.
constexpr int kSearchRadii[] = {6, 4};
constexpr int kRaySearchRadius = 9;  // in points

// Whether the 5 by 5 modules around the point, taken along the axes of the image, are an alignment pattern.
bool pattern_matches(const QrSymbol& symbol, Point centre) {
    // From the inside out, which rejects most points at once.
    for (const int j : {0, -1, 1, -2, 2}) {
        for (const int i : {0, -1, 1, -2, 2}) {
            const Point point{static_cast<int>(centre.x + i * symbol.moduleWidth),
                              static_cast<int>(centre.y + j * symbol.moduleHeight)};
            const bool dark = std::max(std::abs(i), std::abs(j)) != 1;
            if (_vk_qr_module_at(symbol.image, point) != dark) return false;
        }
    }
    return true;
}

struct Matches {
    Point first, last;
};

std::optional<Matches> match_near(const QrSymbol& symbol, Point predicted, int radius) {
    const int reachX = static_cast<int>(radius * symbol.moduleWidth) - 1;
    const int reachY = static_cast<int>(radius * symbol.moduleHeight) - 1;
    const Rect window{std::max(predicted.x - reachX, symbol.rect.left), std::max(predicted.y - reachY, symbol.rect.top),
                      std::min(predicted.x + reachX, symbol.rect.right),
                      std::min(predicted.y + reachY, symbol.rect.bottom)};
    std::optional<Matches> matches;
    for (int y = window.bottom; y >= window.top; --y) {
        for (int x = window.right; x >= window.left; --x) {
            if (pattern_matches(symbol, {x, y})) matches = {matches ? matches->first : Point{x, y}, {x, y}};
        }
    }
    return matches;
}

std::optional<Point> find_by_pattern(const QrSymbol& symbol, Point predicted) {
    for (const int radius : kSearchRadii) {
        const std::optional<Matches> matches = match_near(symbol, predicted, radius);
        if (!matches) break;
        const auto [first, last] = *matches;
        if (std::abs(first.x - last.x) <= 2 * symbol.moduleWidth &&
            std::abs(first.y - last.y) <= 2 * symbol.moduleHeight) {
            return Point{(first.x + last.x + 1) / 2, (first.y + last.y) / 2};
        }
    }
    return std::nullopt;
}

// Steps from the centre of an alignment pattern to its light ring and to its dark ring.
struct Ray {
    int toLight = 0, toDark = 0;
};

std::optional<Ray> _vk_qr_ray(const QrSymbol& symbol, Point start, Point direction) {
    const auto limit = static_cast<int>(std::lround(4 * std::max(symbol.moduleWidth, symbol.moduleHeight)));
    const auto is_dark = [&](int steps) { return _vk_qr_module_at(symbol.image, qr_advance(start, direction, steps)); };
    Ray ray;
    while (ray.toLight < limit && is_dark(ray.toLight)) ++ray.toLight;
    ray.toDark = ray.toLight;
    while (ray.toDark < limit && !is_dark(ray.toDark)) ++ray.toDark;
    return ray.toDark < limit ? std::optional(ray) : std::nullopt;
}

bool is_centred_along(const QrSymbol& symbol, Point point, Point direction, double module) {
    const std::optional<Ray> ahead = _vk_qr_ray(symbol, point, direction);
    if (!ahead || ahead->toLight > 1.5 * module || ahead->toDark > 3 * module) return false;
    const std::optional<Ray> back = _vk_qr_ray(symbol, point, {-direction.x, -direction.y});
    return back && std::abs(ahead->toDark - back->toDark) <= 2 && std::abs(ahead->toLight - back->toLight) <= 1;
}

// Unlike pattern_matches, this holds at any angle: it asks only for symmetry.
bool _vk_qr_alignment_at(const QrSymbol& symbol, Point point) {
    return _vk_qr_module_at(symbol.image, point) && is_centred_along(symbol, point, {1, 0}, symbol.moduleWidth) &&
           is_centred_along(symbol, point, {0, 1}, symbol.moduleHeight) &&
           is_centred_along(symbol, point, {1, 1}, symbol.moduleWidth) &&
           is_centred_along(symbol, point, {-1, 1}, symbol.moduleHeight);
}

std::optional<Point> find_by_rays(const QrSymbol& symbol, Point predicted) {
    const auto next_outwards = [](int offset) { return offset < 0 ? -offset : -offset - 1; };  // 0, -1, 1, -2, ...
    for (int dy = 0; dy >= -kRaySearchRadius; dy = next_outwards(dy)) {
        for (int dx = 0; dx >= -kRaySearchRadius; dx = next_outwards(dx)) {
            const Point point{predicted.x + dx, predicted.y + dy};
            if (_vk_qr_alignment_at(symbol, point)) return point;
        }
    }
    return std::nullopt;
}

}  // namespace

void _vk_qr_alignment_grid(QrSymbol& symbol) {
    symbol.rect = _vk_qr_bounding_box(symbol);
    const std::span<const int> coordinates = qr_alignment_coordinates(symbol.version);
    symbol.hasAlignment = symbol.model == QrModel::k2 && !coordinates.empty();
    if (!symbol.hasAlignment) {
        const auto& [corner, right, bottom] = symbol.finders;
        symbol.anchor = {right.centre.x + bottom.centre.x - corner.centre.x,
                         right.centre.y + bottom.centre.y - corner.centre.y};
        return;
    }

    const Point predicted = _vk_qr_grid_to_image(symbol, coordinates.back(), coordinates.back());
    std::optional<Point> found = find_by_pattern(symbol, predicted);
    if (!found) found = find_by_rays(symbol, predicted);
    symbol.anchor = found.value_or(predicted);
}

}  // namespace vemrak
