#include "readers/matrix/qr_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace vemrak {
namespace {

// The pattern runs along the middle of the outer rings, 3 modules from the finders' centres; when the finders' sizes
// put that line near an edge of the pattern, a little to either side of it.
constexpr double kTimingOffsets[] = {3, 2.7, 3.3};  // in modules
// Blur and a threshold off the middle make some modules of the pattern wider and others narrower; where the line runs
// near an edge of the pattern a narrow one may even vanish, and its neighbours merge.
constexpr double kLongestTimingRun = 1.75;  // in modules
constexpr double kLongestMergedRun = 3.5;
constexpr int kRunsForEachMerged = 8;       // at most one merged run in so many
constexpr double kTimingCountSlack = 0.15;  // a share of the modules that the finders' sizes and distance suggest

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

// The lengths of the runs from one point to the other, in steps along the axis on which the line runs furthest.
std::vector<int> run_lengths(const QrImage& image, QrVector from, QrVector to) {
    const auto steps = static_cast<int>(std::lround(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y))));
    std::vector<int> runs{0};
    bool dark = qr_module_near(image, from);
    for (int step = 0; step <= steps; ++step) {
        if (qr_module_near(image, lerp(from, to, steps == 0 ? 0 : step / double(steps))) != dark) {
            dark = !dark;
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

// From the ring of one finder to that of the other, one module a run. `module` is in steps.
bool is_timing_line(const QrImage& image, QrVector from, QrVector to, double module, double expectedRuns) {
    if (!qr_module_near(image, from) || !qr_module_near(image, to)) return false;
    const std::vector<int> runs = run_lengths(image, from, to);
    if (runs.size() < 3) return false;
    const std::span<const int> inner = std::span(runs).subspan(1, runs.size() - 2);
    if (std::abs(std::ssize(inner) - expectedRuns) > kTimingCountSlack * expectedRuns + 1) return false;
    const auto merged = std::ranges::count_if(inner, [&](int run) { return run > kLongestTimingRun * module; });
    return kRunsForEachMerged * merged <= std::ssize(inner) &&
           std::ranges::all_of(inner, [&](int run) { return run <= kLongestMergedRun * module; });
}

// The ends of a timing pattern: the middle of the outer rings that it runs on from. Nothing unless both are dark.
std::optional<std::pair<Point, Point>> timing_ends(const QrSymbol& symbol, QrTimingPattern pattern) {
    const QrFinder& corner = symbol.finders[0];
    const QrFinder& far = symbol.finders[pattern == QrTimingPattern::kRow ? 1 : 2];
    const QrFinder& aside = symbol.finders[pattern == QrTimingPattern::kRow ? 2 : 1];
    const Point inwards = dominant_direction(corner.centre, aside.centre);

    const Point from = corner.synthesized
                           ? qr_advance(corner.centre, inwards, (inwards.x != 0 ? corner.width : corner.height) / 2)
                           : outer_ring_middle(symbol.image, corner.centre, inwards);
    const Point to = outer_ring_middle(symbol.image, far.centre, inwards);
    if (!_vk_qr_module_at(symbol.image, from) || !_vk_qr_module_at(symbol.image, to)) return std::nullopt;
    return std::pair{from, to};
}

// Of a timing pattern that shows whole: its modules, one run each, beside those of the two rings.
int counted_version(const QrSymbol& symbol, QrTimingPattern pattern) {
    const auto ends = timing_ends(symbol, pattern);
    if (!ends) return 0;
    const std::vector<int> runs = run_lengths(symbol.image, qr_vector(ends->first), qr_vector(ends->second));
    if (runs.size() < 3) return 0;
    const auto inner = static_cast<int>(runs.size()) - 2;
    const int modules = inner + 2 * kQrFinderModules;
    const bool regular = std::ranges::all_of(std::span(runs).subspan(1, inner), [&](int run) {
        return run <= kLongestTimingRun * std::max(symbol.moduleWidth, symbol.moduleHeight);
    });
    if (!regular || (modules - qr_size(0)) % 4 != 0) return 0;
    const int version = (modules - qr_size(0)) / 4;
    return version >= 1 && version <= kQrMaxVersion ? version : 0;
}

}  // namespace

bool qr_joined_by_timing(const QrImage& image, const QrFinder& a, const QrFinder& b) {
    const QrVector along = qr_vector(b.centre) - qr_vector(a.centre);
    const double distance = std::hypot(along.x, along.y);
    const double alongAxis = std::max(std::abs(along.x), std::abs(along.y));
    const int twoFinders = std::abs(along.x) >= std::abs(along.y) ? a.width + b.width : a.height + b.height;
    if (alongAxis == 0 || twoFinders <= 0) return false;
    // A finder measured at a slant seems larger by the factor by which the line is shorter along the axis.
    const double slant = alongAxis / distance;
    const double module = slant * twoFinders / (2 * kQrFinderModules);
    const double runsBetweenRings = distance / module - kQrFinderModules;
    if (runsBetweenRings < 1) return false;
    const QrVector across = QrVector{-along.y, along.x} * (module / distance);  // one module
    return std::ranges::any_of(kTimingOffsets, [&](double offset) {
        return std::ranges::any_of(std::array{offset, -offset}, [&](double modules) {
            return is_timing_line(image, qr_vector(a.centre) + across * modules, qr_vector(b.centre) + across * modules,
                                  slant * module, runsBetweenRings);
        });
    });
}

int qr_timing_version(const QrSymbol& symbol) {
    const int row = counted_version(symbol, QrTimingPattern::kRow);
    return row != 0 ? row : counted_version(symbol, QrTimingPattern::kColumn);
}

std::vector<QrVector> _vk_qr_timing_centres(const QrSymbol& symbol, QrTimingPattern pattern) {
    const auto ends = timing_ends(symbol, pattern);
    if (!ends) return {};
    return inner_run_centres(symbol.image, ends->first, ends->second, symbol.size - 2 * kQrFinderModules);
}

}  // namespace vemrak
