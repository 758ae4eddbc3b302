#include "readers/matrix/qr_symbol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vemrak {
namespace {

// The two legs of a symbol, from its corner finder to the others, span the same number of modules; as the finders'
// sizes measure them, within this ratio. Finders measured a little wide or narrow under blur, a slant and perspective
// stay well inside it: 1.18 at most over 40,000 symbols of every version read on crooked pages. Box-shaped letters
// that pass for finders three times as tall as wide, with distances between them of square modules, give 2.5 and more.
constexpr double kMostLegRatio = 1.5;

Point offset(const QrFinder& from, const QrFinder& to) {
    return {to.centre.x - from.centre.x, to.centre.y - from.centre.y};
}

// 0 when the other two finders lie at a right angle from this one.
int64_t deviation_from_corner(const QrFinderTriple& finders, int corner) {
    const Point a = offset(finders[corner], finders[(corner + 1) % 3]);
    const Point b = offset(finders[corner], finders[(corner + 2) % 3]);
    return std::abs(int64_t{a.x} * b.x + int64_t{a.y} * b.y);
}

int corner_index(const QrFinderTriple& finders) {
    const int64_t first = deviation_from_corner(finders, 0);
    const int64_t second = deviation_from_corner(finders, 1);
    const int64_t third = deviation_from_corner(finders, 2);
    if (first < second && first < third) return 0;
    return second <= first && second < third ? 1 : 2;
}

Direction reading_direction(Point along, Point down) {
    if (std::abs(down.x) < std::abs(along.x)) return along.x > 0 ? kRightward : kLeftward;
    return down.x > 0 ? kUpward : kDownward;
}

bool runs_down(Point leg) {
    return std::abs(leg.y) >= std::abs(leg.x);
}

// The modules between two finder centres that lie `leg` apart, where the two finders' sizes along the image axis on
// which the leg runs furthest add up to `twoFinders`. 0 when they measure nothing.
double modules_along(Point leg, int twoFinders) {
    const int alongAxis = std::max(std::abs(leg.x), std::abs(leg.y));
    if (alongAxis == 0 || twoFinders <= 0) return 0;
    // A finder that is measured at a slant seems larger by the same factor as the distance is shortened on that axis.
    const double distance = std::hypot(leg.x, leg.y);
    const double module = alongAxis / distance * twoFinders / (2 * kQrFinderModules);
    return std::round(distance) / module;
}

double leg_modules(const QrFinder& corner, const QrFinder& far) {
    const Point leg = offset(corner, far);
    return modules_along(leg, runs_down(leg) ? corner.height + far.height : corner.width + far.width);
}

// With the corner finder first.
bool legs_agree(const QrFinderTriple& finders) {
    const double along = leg_modules(finders[0], finders[1]);
    const double down = leg_modules(finders[0], finders[2]);
    return along > 0 && down > 0 && std::max(along, down) <= kMostLegRatio * std::min(along, down);
}

}  // namespace

void _vk_qr_order_finders(QrSymbol& symbol) {
    QrFinderTriple& finders = symbol.finders;
    std::swap(finders[0], finders[corner_index(finders)]);

    const Point a = offset(finders[0], finders[1]);
    const Point b = offset(finders[0], finders[2]);
    const bool clockwise = int64_t{a.x} * b.y >= int64_t{a.y} * b.x;
    if (!clockwise) std::swap(finders[1], finders[2]);
    symbol.direction = clockwise ? reading_direction(a, b) : reading_direction(b, a);
}

bool _vk_qr_estimate_version(QrSymbol& symbol) {
    const auto& [corner, right, bottom] = symbol.finders;
    const Point along = offset(corner, right);
    symbol.rotated = runs_down(along);
    const double modules =
        modules_along(along, symbol.rotated ? corner.height + bottom.height : corner.width + right.width);
    if (modules == 0 || !legs_agree(symbol.finders)) return false;

    symbol.versionEstimate = (modules + kQrFinderModules - qr_size(0)) / 4;
    if (symbol.versionEstimate < 0.5) return false;
    _vk_qr_set_version(symbol, static_cast<int>(std::min<double>(symbol.versionEstimate + 0.5, kQrMaxVersion)));
    return true;
}

void _vk_qr_set_version(QrSymbol& symbol, int version) {
    symbol.version = version;
    symbol.size = qr_size(version);
    const Point along = offset(symbol.finders[0], symbol.finders[1]);
    const Point down = offset(symbol.finders[0], symbol.finders[2]);
    const double spacing = symbol.finder_spacing();
    symbol.moduleWidth = std::abs(symbol.rotated ? down.x : along.x) / spacing;
    symbol.moduleHeight = std::abs(symbol.rotated ? along.y : down.y) / spacing;
}

Point _vk_qr_grid_to_image(const QrSymbol& symbol, int column, int row) {
    const Point origin = symbol.finders[0].centre;
    const Point along = offset(symbol.finders[0], symbol.finders[1]);
    const Point down = offset(symbol.finders[0], symbol.finders[2]);
    const int spacing = symbol.finder_spacing();
    const auto share = [&](int length, int module) {
        return (spacing / 2 + length * (module - kQrFinderInset)) / spacing;
    };
    return {origin.x + share(along.x, column) + share(down.x, row),
            origin.y + share(along.y, column) + share(down.y, row)};
}

Rect _vk_qr_bounding_box(const QrSymbol& symbol) {
    const auto& [corner, right, bottom] = symbol.finders;
    const Point opposite = _vk_qr_grid_to_image(symbol, symbol.size - kQrFinderInset, symbol.size - kQrFinderInset);
    const Rect centres = bounding_box({corner.centre, right.centre, bottom.centre, opposite});
    return {.left = std::max(centres.left - corner.width / 2, 0),
            .top = std::max(centres.top - corner.height / 2, 0),
            .right = std::min(centres.right + corner.width / 2, symbol.image.width() - 1),
            .bottom = std::min(centres.bottom + corner.height / 2, symbol.image.height() - 1)};
}

}  // namespace vemrak
