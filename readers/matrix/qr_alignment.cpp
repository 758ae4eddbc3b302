#include "readers/matrix/qr_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vemrak {
namespace {

// In modules around the predicted centre. The narrow search is for a wide one that met more than one pattern.
constexpr int kSearchRadii[] = {6, 4};
constexpr int kRaySearchRadius = 9;  // in points
// The further search goes no further than this many points however large the modules seem: every point costs a test,
// and the symbols whose patterns lie so far from their predicted places are large ones of small modules.
constexpr int kMostRaySearchReach = 48;
// The tangent of the slant, about 15 degrees, beyond which pattern_matches cannot see a pattern: from about 17 its
// points two modules out along both axes fall outside it, and perspective takes a little more.
constexpr double kPatternSearchSlant = 0.27;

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

// Nothing when the rings lie further than `most` allows, or than four modules. The walk ends there.
std::optional<Ray> _vk_qr_ray(const QrSymbol& symbol, Point start, Point direction, Ray most) {
    const auto limit = static_cast<int>(std::lround(4 * std::max(symbol.moduleWidth, symbol.moduleHeight)));
    const auto is_dark = [&](int steps) { return _vk_qr_module_at(symbol.image, qr_advance(start, direction, steps)); };
    Ray ray;
    const int lightEnd = std::min(limit, most.toLight + 1);
    while (ray.toLight < lightEnd && is_dark(ray.toLight)) ++ray.toLight;
    if (ray.toLight > most.toLight || ray.toLight >= limit) return std::nullopt;
    ray.toDark = ray.toLight;
    const int darkEnd = std::min(limit, most.toDark + 1);
    while (ray.toDark < darkEnd && !is_dark(ray.toDark)) ++ray.toDark;
    if (ray.toDark > most.toDark || ray.toDark >= limit) return std::nullopt;
    return ray;
}

// The light ring within one and a half modules and the dark one within three, the same on both sides.
bool is_centred_along(const QrSymbol& symbol, Point point, Point direction, double module) {
    const Ray most{.toLight = static_cast<int>(1.5 * module), .toDark = static_cast<int>(3 * module)};
    const std::optional<Ray> ahead = _vk_qr_ray(symbol, point, direction, most);
    if (!ahead) return false;
    const std::optional<Ray> back = _vk_qr_ray(symbol, point, {-direction.x, -direction.y},
                                               {.toLight = ahead->toLight + 1, .toDark = ahead->toDark + 2});
    return back && std::abs(ahead->toDark - back->toDark) <= 2 && std::abs(ahead->toLight - back->toLight) <= 1;
}

// Unlike pattern_matches, this holds at any angle: it asks only for symmetry.
bool _vk_qr_alignment_at(const QrSymbol& symbol, Point point) {
    return _vk_qr_module_at(symbol.image, point) && is_centred_along(symbol, point, {1, 0}, symbol.moduleWidth) &&
           is_centred_along(symbol, point, {0, 1}, symbol.moduleHeight) &&
           is_centred_along(symbol, point, {1, 1}, symbol.moduleWidth) &&
           is_centred_along(symbol, point, {-1, 1}, symbol.moduleHeight);
}

// Whether the symbol's rows run so far from the axes of the image that pattern_matches, which takes its points along
// those axes, cannot see a pattern.
bool is_slanted(const QrSymbol& symbol) {
    const auto& [corner, right, bottom] = symbol.finders;
    const int dx = std::abs(right.centre.x - corner.centre.x);
    const int dy = std::abs(right.centre.y - corner.centre.y);
    return std::min(dx, dy) > kPatternSearchSlant * std::max(dx, dy);
}

// Beyond the square that find_by_rays searches first, one ring of points after the other, as far as the narrow
// pattern search reaches where it can see: the pattern of a large symbol in perspective lies a few modules from the
// place predicted for it.
std::optional<Point> find_by_rays_further(const QrSymbol& symbol, Point predicted) {
    if (!is_slanted(symbol)) return std::nullopt;
    const int reach = std::min(static_cast<int>(kSearchRadii[1] * std::max(symbol.moduleWidth, symbol.moduleHeight)),
                               kMostRaySearchReach);
    for (int ring = kRaySearchRadius + 1; ring <= reach; ++ring) {
        for (int along = -ring; along < ring; ++along) {
            const Point points[] = {{predicted.x + along, predicted.y - ring},
                                    {predicted.x + ring, predicted.y + along},
                                    {predicted.x - along, predicted.y + ring},
                                    {predicted.x - ring, predicted.y - along}};
            for (const Point point : points) {
                if (_vk_qr_alignment_at(symbol, point)) return point;
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> find_by_rays(const QrSymbol& symbol, Point predicted) {
    const auto next_outwards = [](int offset) { return offset < 0 ? -offset : -offset - 1; };  // 0, -1, 1, -2, ...
    for (int dy = 0; dy >= -kRaySearchRadius; dy = next_outwards(dy)) {
        for (int dx = 0; dx >= -kRaySearchRadius; dx = next_outwards(dx)) {
            const Point point{predicted.x + dx, predicted.y + dy};
            if (_vk_qr_alignment_at(symbol, point)) return point;
        }
    }
    return find_by_rays_further(symbol, predicted);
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
    symbol.anchorFound = found.has_value();
    symbol.anchor = found.value_or(predicted);
}

}  // namespace vemrak
