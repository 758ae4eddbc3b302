#include "readers/matrix/qr_symbol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vemrak {
namespace {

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
    symbol.rotated = std::abs(along.y) >= std::abs(along.x);

    // A finder that is measured at a slant seems larger by the same factor as the distance is shortened on that axis.
    const double distance = std::hypot(along.x, along.y);
    const int alongAxis = std::max(std::abs(along.x), std::abs(along.y));
    const int twoFinders = symbol.rotated ? corner.height + bottom.height : corner.width + right.width;
    if (alongAxis == 0 || twoFinders <= 0) return false;
    const double module = alongAxis / distance * twoFinders / (2 * kQrFinderModules);

    symbol.versionEstimate = (std::round(distance) / module + kQrFinderModules - qr_size(0)) / 4;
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
