#include "readers/matrix/qr_finder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/bit_rows.h"
#include "platform/simd.h"
#include "readers/matrix/qr_tables.h"

namespace vemrak {
namespace {

constexpr int kSmallFinderWidth = 24;
constexpr int kMinNoise = 3;

// Every element within half a module of its width.
bool elements_match(const QrFinderWidths& w, int total) {
    const int tenths = 10 * total / kQrFinderModules;
    const auto spans = [&](int width, int modules) {
        return 10 * width >= (2 * modules - 1) * tenths / 2 && 10 * width <= (2 * modules + 1) * tenths / 2;
    };
    return spans(w[2], 3) && spans(w[0], 1) && spans(w[1], 1) && spans(w[3], 1) && spans(w[4], 1);
}

// A bar and its neighbouring space keep their joint width however far the ink has spread.
bool pairs_match(const QrFinderWidths& w, int total, int tolerance) {
    const double module = total / double{kQrFinderModules};
    const double slack = tolerance + 0.5;
    const auto spans = [&](int width, int modules) {
        return width >= (modules - 0.5) * module - slack && width <= (modules + 0.5) * module + slack;
    };
    return w[2] >= module && spans(w[0] + w[1], 2) && spans(w[1] + w[2], 4) && spans(w[2] + w[3], 4) &&
           spans(w[3] + w[4], 2);
}

// The same pairs, compared with each other to within half a module.
bool pairs_agree(const QrFinderWidths& w, int total) {
    const auto agree = [&](int a, int b) { return 2 * kQrFinderModules * std::abs(a - b) <= total; };
    return agree(2 * (w[0] + w[1]), w[1] + w[2]) && agree(w[2] + w[3], 2 * (w[3] + w[4])) &&
           agree(w[1] + w[2], w[2] + w[3]);
}

// A light point counts as dark when it is only a notch in the ink: dark ahead of it, and dark to one side.
bool _vk_qr_dark_at(const QrImage& image, Point point, Point direction) {
    if (_vk_qr_module_at(image, point)) return true;
    if (!_vk_qr_module_at(image, qr_advance(point, direction, 1))) return false;
    const Point across{direction.y, -direction.x};
    return std::ranges::any_of(std::array{1, -1, 2, -2},
                               [&](int steps) { return _vk_qr_module_at(image, qr_advance(point, across, steps)); });
}

// A walk from inside a finder's centre square out through its rings. Distances are steps from `start`.
struct Walk {
    const QrImage& image;
    Point start;
    Point direction;
    int noise;
    bool bridgeNotches;
};

// How many steps in the direction, one pixel each along a row or a column, stay on the image from `at` on.
int steps_inside(const QrImage& image, Point at, Point direction) {
    if (direction.x != 0) return direction.x > 0 ? image.width() - at.x : at.x + 1;
    return direction.y > 0 ? image.height() - at.y : at.y + 1;
}

// How many of `count` pixels of a grey page from `at` on are dark before the first that is not; along a row, 16 at a
// time.
int dark_bytes(const QrImage& image, Point at, Point direction, int count) {
    const GreyPage& page = image.page;
    const uint8_t* first = page.topRow + at.y * page.rowStep + at.x;
    const ptrdiff_t stride = direction.x + direction.y * page.rowStep;
    int dark = 0;
    if (direction.y == 0) {
        for (; dark + 16 <= count; dark += 16) {
            const uint8_t* block = stride > 0 ? first + dark : first - dark - 15;
            const uint32_t below = platform::mask_below16(block, static_cast<uint8_t>(image.threshold));
            const uint32_t light = image.inverted ? below : ~below & 0xFFFF;
            // Along a row backwards, the walk meets the block's last byte first.
            if (light) return dark + (stride > 0 ? std::countr_zero(light) : 16 - std::bit_width(light));
        }
    }
    while (dark < count && (first[dark * stride] < image.threshold) != image.inverted) ++dark;
    return dark;
}

// The same on a page of one bit a pixel, where a set bit is black; along a row, a byte at a time where it can.
int dark_bits(const QrImage& image, Point at, Point direction, int count) {
    const bool blackIsDark = !image.inverted;
    const uint8_t* row = image.page.topRow + at.y * image.page.rowStep;
    int dark = 0;
    if (direction.x == 0) {
        const ptrdiff_t stride = direction.y * image.page.rowStep;
        while (dark < count && is_black(row + dark * stride, at.x) == blackIsDark) ++dark;
        return dark;
    }
    const uint8_t wholeByte = blackIsDark ? 0xFF : 0;
    const int entryBit = direction.x > 0 ? 0 : 7;  // the first bit of a byte that the walk meets
    while (dark < count) {
        const int x = at.x + dark * direction.x;
        if ((x & 7) == entryBit && count - dark >= 8 && row[x >> 3] == wholeByte) {
            dark += 8;
        } else if (is_black(row, x) == blackIsDark) {
            ++dark;
        } else {
            break;
        }
    }
    return dark;
}

// The first step from `step` on whose point is not dark by itself, or `limit`. A walk through a dark element passes
// such points without a look at their neighbours.
int past_dark_points(const Walk& walk, int step, int limit) {
    if (step >= limit) return step;
    const QrImage& image = walk.image;
    const Point direction = walk.direction;
    const Point at = qr_advance(walk.start, direction, step);
    // The quick paths take a pixel for each step along a row or a column, and a threshold between black and white.
    const bool quick = image.scale == 1 && std::abs(direction.x) + std::abs(direction.y) == 1 && image.contains(at) &&
                       image.threshold > 0 && image.threshold <= 0xFF;
    if (quick) {
        // Past the image's edge every point is light.
        const int count = std::min(steps_inside(image, at, direction), limit - step);
        return step +
               (image.page.twoLevel ? dark_bits(image, at, direction, count) : dark_bytes(image, at, direction, count));
    }
    while (step < limit && _vk_qr_module_at(image, qr_advance(walk.start, direction, step))) ++step;
    return step;
}

// Where the element that has reached `from` ends. Nothing when the image or `limit` comes first.
std::optional<int> element_end(const Walk& walk, int from, bool dark, int limit) {
    int others = 0;
    for (int step = from; step < limit; ++step) {
        // Points that are dark by themselves neither end a dark element nor count as noise in it.
        if (dark && others == 0) {
            step = past_dark_points(walk, step, limit);
            if (step == limit) break;
        }
        const Point point = qr_advance(walk.start, walk.direction, step);
        if (!walk.image.contains(point)) break;
        const bool isDark = walk.bridgeNotches ? _vk_qr_dark_at(walk.image, point, walk.direction)
                                               : _vk_qr_module_at(walk.image, point);
        others = isDark == dark ? 0 : others + 1;
        if (others == walk.noise) return step + 1 - others;
    }
    return std::nullopt;
}

struct Rings {
    int light = 0, dark = 0;
};

std::optional<Rings> measure_rings(const Walk& walk, int centreEnd, int limit) {
    const std::optional<int> lightEnd = element_end(walk, centreEnd + walk.noise, false, limit);
    if (!lightEnd) return std::nullopt;
    const int darkEnd = past_dark_points(walk, *lightEnd + walk.noise, limit);
    if (darkEnd >= limit) return std::nullopt;
    return Rings{.light = *lightEnd - centreEnd, .dark = darkEnd - *lightEnd};
}

struct CrossSection {
    int forward = 0;   // points of the centre square from the start on
    int backward = 0;  // ... and before it
    int total = 0;
};

std::optional<CrossSection> measure(QrFinderProbe& probe, Point start, Point direction, int noise) {
    if (noise < kMinNoise) noise = 1;
    const bool bridge = !probe.smallFinder;
    const Walk ahead{probe.image, start, direction, noise, bridge};
    const Walk back{
        probe.image, qr_advance(start, direction, -1), {-direction.x, -direction.y}, noise, bridge && direction.y != 0};

    const std::optional<int> forward = element_end(ahead, 0, true, kMaxPageSide);
    const std::optional<int> backward = forward ? element_end(back, 0, true, kMaxPageSide) : std::nullopt;
    if (!backward) return std::nullopt;

    // No ratio test passes with rings that reach further, so the walk need not cross the empty rest of the page.
    const int centre = *forward + *backward;
    const int limit = 4 * centre + std::max(probe.tolerance, 0) + 2;
    const std::optional<Rings> after = measure_rings(ahead, *forward, limit);
    const std::optional<Rings> before = after ? measure_rings(back, *backward, limit) : std::nullopt;
    if (!before) return std::nullopt;

    const int total = _vk_qr_finder_ratio_test(probe, {before->dark, before->light, centre, after->light, after->dark});
    if (total == 0) return std::nullopt;
    return CrossSection{.forward = *forward, .backward = *backward, .total = total};
}

void file_finder(std::vector<QrFinder>& list, const QrFinder& finder) {
    const auto known = std::ranges::find_if(list, [&](const QrFinder& entry) {
        return entry.inverted == finder.inverted && std::abs(entry.centre.x - finder.centre.x) < entry.width / 2 &&
               std::abs(entry.centre.y - finder.centre.y) < entry.height / 2;
    });
    if (known != list.end()) {
        const int hits = known->hits + 1;
        const auto threshold = (int64_t{known->threshold} * known->hits + finder.threshold) / hits;
        *known = finder;
        known->hits = hits;
        known->threshold = static_cast<int>(threshold);
        return;
    }
    if (list.size() < QrFinderLists::kCapacity) {
        list.push_back(finder);
        return;
    }
    // A finder that the scan has left behind with a single hit will get no more.
    const auto stale = std::ranges::find_if(list, [&](const QrFinder& entry) {
        return entry.hits == 1 && entry.level == finder.level &&
               std::abs(entry.centre.y - finder.centre.y) > entry.height;
    });
    if (stale != list.end()) *stale = finder;
}

}  // namespace

int _vk_qr_finder_ratio_test(QrFinderProbe& probe, const QrFinderWidths& widths) {
    const int total = widths[0] + widths[1] + widths[2] + widths[3] + widths[4];
    probe.smallFinder = total < kSmallFinderWidth;

    bool passes = false;
    if (total == kQrFinderModules) {
        passes = widths == QrFinderWidths{1, 1, 3, 1, 1};
    } else if (total < 2 * kQrFinderModules) {
        passes = widths[2] >= 5 && std::max({widths[0], widths[1], widths[3], widths[4]}) <= 3;
    } else {
        passes =
            elements_match(widths, total) || pairs_match(widths, total, probe.tolerance) || pairs_agree(widths, total);
    }
    return passes ? total : 0;
}

std::optional<QrExtent> _vk_qr_measure_horizontal(QrFinderProbe& probe, Point start, int noise) {
    const std::optional<CrossSection> section = measure(probe, start, {1, 0}, noise);
    if (!section) return std::nullopt;
    return QrExtent{.centre = start.x + (section->forward - section->backward) / 2, .length = section->total};
}

std::optional<QrExtent> _vk_qr_measure_vertical(QrFinderProbe& probe, Point start, int noise) {
    const std::optional<CrossSection> section = measure(probe, start, {0, 1}, noise);
    if (!section) return std::nullopt;
    return QrExtent{.centre = start.y - (section->backward - section->forward + 1) / 2, .length = section->total};
}

void _vk_qr_store_finder(QrFinderLists& lists, QrFinder finder, int level) {
    finder.id = lists.nextId++;
    finder.level = level;
    for (int i = level; i < QrFinderLists::kLevels; ++i) file_finder(lists.levels[i], finder);
}

}  // namespace vemrak
