#include "readers/matrix/qr_timing.h"

#include <algorithm>
#include <cstdlib>

namespace vemrak {
namespace {

// One step along the axis on which `to` lies furthest from `from`.
Point dominant_direction(Point from, Point to) {
    if (std::abs(to.x - from.x) > std::abs(to.y - from.y)) return {to.x > from.x ? 1 : -1, 0};
    return {0, to.y > from.y ? 1 : -1};
}

int _vk_qr_run_length(const QrImage& image, Point start, Point direction) {
    const bool dark = _vk_qr_module_at(image, start);
    int length = 0;
    for (Point point = start; image.contains(point) && _vk_qr_module_at(image, point) == dark; ++length) {
        point = qr_advance(point, direction, 1);
    }
    return length;
}

// A timing pattern runs on from the middle of the outer rings of two finders.
Point outer_ring_middle(const QrImage& image, Point centre, Point direction) {
    const auto skip_run = [&](Point from) {
        return qr_advance(from, direction, _vk_qr_run_length(image, from, direction));
    };
    const Point ring = skip_run(skip_run(centre));
    return qr_advance(ring, direction, _vk_qr_run_length(image, ring, direction) / 2);
}

// The centres of the runs between the first and the last. Empty unless there are `count` of them.
std::vector<QrVector> inner_run_centres(const QrImage& image, Point from, Point to, size_t count) {
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    const auto place = [&](double step) { return lerp(qr_vector(from), qr_vector(to), step / steps); };

    std::vector<QrVector> centres;
    bool dark = true;
    int runStart = 0;
    for (int step = 1; step <= steps && centres.size() <= count; ++step) {
        if (qr_module_near(image, place(step)) == dark) continue;
        if (runStart > 0) centres.push_back(place((runStart + step - 1) / 2.0));
        runStart = step;
        dark = !dark;
    }
    if (centres.size() != count) centres.clear();
    return centres;
}

}  // namespace

std::vector<QrVector> _vk_qr_timing_centres(const QrSymbol& symbol, QrTimingPattern pattern) {
    const QrFinder& corner = symbol.finders[0];
    const QrFinder& far = symbol.finders[pattern == QrTimingPattern::kRow ? 1 : 2];
    const QrFinder& aside = symbol.finders[pattern == QrTimingPattern::kRow ? 2 : 1];
    const Point inwards = dominant_direction(corner.centre, aside.centre);

    const Point from = corner.synthesized
                           ? qr_advance(corner.centre, inwards, (inwards.x != 0 ? corner.width : corner.height) / 2)
                           : outer_ring_middle(symbol.image, corner.centre, inwards);
    const Point to = outer_ring_middle(symbol.image, far.centre, inwards);
    if (!_vk_qr_module_at(symbol.image, from) || !_vk_qr_module_at(symbol.image, to)) return {};
    return inner_run_centres(symbol.image, from, to, symbol.size - 2 * kQrFinderModules);
}

}  // namespace vemrak
