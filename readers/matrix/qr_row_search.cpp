#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <span>

#include "engine/time_out.h"
#include "platform/run_lanes.h"
#include "readers/matrix/qr_decode.h"
#include "readers/matrix/qr_reader.h"

namespace vemrak {
namespace {

constexpr int kFinderRuns = 5;
constexpr int64_t kSmallImagePixels = 1'000'000;  // a grey image below this is searched without regard to quiet zones
constexpr int kHalfPixelRetryWidth = 25;          // with narrower finders, half a pixel can miss a module

struct RowSearch {
    BarcodeState& state;
    int row;
    std::span<const Run> runs;  // they end with a bar
    QrFinderProbe probe;
};

// A run of the row, and the pixel where it begins.
struct RunCursor {
    int index = 0;
    int x = 0;
};

RunCursor advanced(const RowSearch& search, RunCursor cursor, int runs) {
    for (; runs > 0 && cursor.index < std::ssize(search.runs); --runs) cursor.x += search.runs[cursor.index++];
    return cursor;
}

bool has_finder_room(const RowSearch& search, RunCursor cursor) {
    return cursor.index + kFinderRuns <= std::ssize(search.runs);
}

QrFinder make_finder(const QrImage& image, QrExtent across, QrExtent down) {
    return {.centre = {across.centre, down.centre},
            .width = across.length,
            .height = down.length,
            .threshold = image.threshold,
            .inverted = image.inverted};
}

// The sum of the five widths from the run when their ratios are a finder's, otherwise 0.
int finder_width(RowSearch& search, int first) {
    const Run* runs = &search.runs[first];
    return _vk_qr_finder_ratio_test(search.probe, {runs[0], runs[1], runs[2], runs[3], runs[4]});
}

// The finder of that width whose five runs begin at the cursor, if the pixels above and below confirm it.
std::optional<QrFinder> confirmed_finder(RowSearch& search, RunCursor first, int width) {
    const Run* runs = &search.runs[first.index];
    const QrExtent onRow{.centre = first.x + width / 2, .length = width};
    const int noise = std::min({runs[0], runs[1], runs[2], runs[3], runs[4]}) / 2;
    search.probe.image.inverted = first.index % 2 == 0;
    const std::optional<QrExtent> down = _vk_qr_measure_vertical(search.probe, {onRow.centre, search.row}, noise);
    if (!down) return std::nullopt;
    const std::optional<QrExtent> across = _vk_qr_measure_horizontal(search.probe, {onRow.centre, down->centre}, noise);
    return make_finder(search.probe.image, across.value_or(onRow), *down);
}

std::optional<QrFinder> finder_at(RowSearch& search, RunCursor first) {
    const int width = finder_width(search, first.index);
    if (width == 0) return std::nullopt;
    return confirmed_finder(search, first, width);
}

void store(const RowSearch& search, const QrFinder& finder) {
    _vk_qr_store_finder(search.state.qr->finders, finder, search.state.pass.colorLevel);
}

// Where the third finder may be: square to the first two, on either side and at either end.
std::vector<Point> predict_third_finder(const QrFinder& first, const QrFinder& second) {
    const int dx = second.centre.x - first.centre.x;
    const int dy = second.centre.y - first.centre.y;
    const int64_t widths = first.width + second.width;
    const int64_t heights = first.height + second.height;

    // Pixels need not be square. Over a long distance, though, the finders' sizes are a poor measure of their shape.
    std::vector<Point> sides{{static_cast<int>(-dy * widths / heights), static_cast<int>(dx * heights / widths)}};
    const bool farApart = dx / widths > 3 || dy / heights > 3;
    if (farApart && (sides[0].x != -dy || sides[0].y != dx)) sides.push_back({-dy, dx});

    std::vector<Point> places;
    for (const Point side : sides) {
        for (const int sign : {1, -1}) {
            places.push_back(qr_advance(first.centre, side, sign));
            places.push_back(qr_advance(second.centre, side, sign));
        }
    }
    return places;
}

// The first finder within three modules of the place.
std::optional<QrFinder> _vk_qr_verify_finder(QrFinderProbe& probe, Point place, int module) {
    constexpr int kOffsets[] = {0, 1, -1, 2, -2, 3, -3};
    for (const int column : kOffsets) {
        int x = place.x + column * module;
        for (const int row : kOffsets) {
            const int y = place.y + row * module;
            const std::optional<QrExtent> across = _vk_qr_measure_horizontal(probe, {x, y}, 1);
            if (!across) continue;
            x = across->centre;
            if (const auto down = _vk_qr_measure_vertical(probe, {x, y}, 1))
                return make_finder(probe.image, *across, *down);
        }
    }
    return std::nullopt;
}

bool is_decoded_already(const QrState& qr, const QrFinder& first, const QrFinder& second) {
    const Rect pair = rect_between({first.centre.x, first.centre.y - first.height},
                                   {second.centre.x, second.centre.y + second.height});
    return std::ranges::any_of(qr.decodedAreas,
                               [&](const Rect& area) { return _vk_rect_overlap_percent(pair, area).ofFirst > 50; });
}

bool decode(BarcodeState& state, QrImage image, QrFinderTriple finders) {
    if (_vk_qr_decode_symbol(state, image, finders)) return true;
    if (finders[0].width >= kHalfPixelRetryWidth || !image.page.twoLevel) return false;

    image.scale = 2;
    for (QrFinder& finder : finders) {
        finder.centre = {2 * finder.centre.x, 2 * finder.centre.y};
        finder.width *= 2;
        finder.height *= 2;
    }
    return _vk_qr_decode_symbol(state, image, finders);
}

bool decode_from_pair(RowSearch& search, const QrFinder& first, const QrFinder& second) {
    return std::ranges::any_of(predict_third_finder(first, second), [&](Point place) {
        const std::optional<QrFinder> third = _vk_qr_verify_finder(search.probe, place, first.width / kQrFinderModules);
        return third && decode(search.state, search.probe.image, {first, second, *third});
    });
}

// Files the finder at the cursor and, when the row crosses a second one of its size, decodes their symbol. The data of
// a large symbol can pass for a finder, so a failure with one second or third finder does not rule out the next.
bool read_from_finder(RowSearch& search, RunCursor cursor, int width) {
    const std::optional<QrFinder> first = confirmed_finder(search, cursor, width);
    if (!first) return false;
    store(search, *first);

    const int widestGap = 2 * first->width;  // a wider one cannot lie within the symbol
    for (cursor = advanced(search, cursor, kFinderRuns + 1);
         has_finder_room(search, cursor) && search.runs[cursor.index - 1] < widestGap;
         cursor = advanced(search, cursor, 2)) {
        const std::optional<QrFinder> second = finder_at(search, cursor);
        if (!second || std::abs(second->width - first->width) > std::max(1, first->width / 3)) continue;
        store(search, *second);
        if (is_decoded_already(*search.state.qr, *first, *second) || out_of_2d_time(search.state)) return false;
        if (decode_from_pair(search, *first, *second)) return true;
    }
    return false;
}

using platform::Runs8;

// What rules a run out as the first of a finder's, before its ratio test: the lack of a quiet side, and a centre
// too narrow for the test.
struct StartFilter {
    platform::Lanes8 everywhereQuiet;  // all ones when no width is needed
    Runs8 belowQuiet;                  // quietWidth - 1: a wider run is quiet
    Runs8 slack;
};

// Every ratio test passes only with 5 * centre + 14 * tolerance + 7 >= 2 * (the other four); the slack leaves one
// more for the rounding of its fractions of a module.
StartFilter start_filter(int quietWidth, int tolerance) {
    return {.everywhereQuiet = quietWidth <= 0 ? ~platform::Lanes8{} : platform::Lanes8{},
            .belowQuiet = platform::splat_runs8(std::max(quietWidth - 1, 0)),
            .slack = platform::splat_runs8(14 * std::max(tolerance, 0) + 8)};
}

// a + b, or the widest run there can be where that is wider.
Runs8 saturated_sum(Runs8 a, Runs8 b) {
    return a + platform::lane_min(b, ~a);  // ~a is the room left below the widest
}

// Bit k is set where run `first` + k may begin a finder: a run beside it is quiet, and its centre is wide enough.
// The ends of the row, which count as quiet too, are left to the caller. Reads runs first - 1 to first + 12; the sums
// saturate, which can only let a run through.
uint32_t possible_starts8(const Run* runs, int first, const StartFilter& filter) {
    using namespace platform;
    const auto at = [&](int offset) { return load_runs8(runs + first + offset); };
    const Lanes8 quiet =
        above(at(-1), filter.belowQuiet) | above(at(kFinderRuns), filter.belowQuiet) | filter.everywhereQuiet;
    const Runs8 centre = at(2);
    const Runs8 fiveCentres = saturated_sum(doubled(doubled(centre)), centre);
    const Runs8 others = doubled(saturated_sum(saturated_sum(at(0), at(1)), saturated_sum(at(3), at(4))));
    const Lanes8 wideCentre = at_most(others, saturated_sum(fiveCentres, filter.slack));
    return lane_bits(quiet & wideCentre);
}

// The same for the runs from `block` on that leave room for a finder, where also the ends of the row count as quiet;
// those runs skip the test of the centre. The last block reads from a copy, padded beyond the row.
uint32_t possible_starts(std::span<const Run> runs, int block, const StartFilter& filter) {
    constexpr int kRead = kFinderRuns + platform::kRunLanes;
    uint32_t starts = 0;
    if (block + kRead <= std::ssize(runs)) {
        starts = possible_starts8(runs.data(), block, filter);
    } else {
        std::array<Run, 1 + kRead> tail{};
        std::ranges::copy(runs.subspan(block - 1), tail.begin());
        starts = possible_starts8(tail.data(), 1, filter);
    }
    if (block == 1) starts |= 0x1 | (runs[0] == 0 ? 0x2 : 0);  // runs 1, and 2 after an empty first

    const int lastLane = std::ssize(runs) - kFinderRuns - block;
    if (lastLane < platform::kRunLanes) starts = (starts | 1U << lastLane) & ((2U << lastLane) - 1);
    return starts;
}

void _vk_qr_find_finder(RowSearch& search, int quietWidth) {
    BarcodeState& state = search.state;
    const GreyPage& page = state.page.grey;
    if (!state.pass.plainLine && int64_t{page.width} * page.height < kSmallImagePixels) quietWidth = 0;

    const int stride = state.settings->QrCodeReadInverted ? 1 : 2;
    const std::span<const Run> runs = search.runs;
    const int lastStart = std::ssize(runs) - kFinderRuns;
    const StartFilter filter = start_filter(quietWidth, search.probe.tolerance);
    RunCursor known = advanced(search, {}, 1);  // where the x of a run is taken from, moving only forward
    for (int block = 1; block <= lastStart; block += platform::kRunLanes) {
        uint32_t starts = possible_starts(runs, block, filter);
        if (stride == 2) starts &= 0x55;  // the odd runs, the first ones of dark finders
        for (; starts != 0; starts &= starts - 1) {
            const int index = block + std::countr_zero(starts);
            const int width = finder_width(search, index);
            if (width == 0) continue;
            known = advanced(search, known, index - known.index);
            if (read_from_finder(search, known, width)) {
                state.qr->foundOnLine = true;
                if (!state.settings->MultipleRead) return;
            }
        }
    }
}

void drop_decoded_finders(QrState& qr, int level) {
    for (const Rect& area : qr.decodedAreas) {
        std::erase_if(qr.finders.levels[level], [&](const QrFinder& finder) { return contains(area, finder.centre); });
    }
}

}  // namespace

void _vk_qr_reset(BarcodeState& state) {
    *state.qr = {};
}

void _vk_qr_read_row(BarcodeState& state, int row, const Run* runs, int nRuns, int quietWidth) {
    const Pass& pass = state.pass;
    if (pass.direction != kRightward || pass.skewSlope != 0 || nRuns <= kFinderRuns) return;

    QrImage image{.page = state.page.grey};
    if (!image.page.twoLevel && pass.lineThreshold != 0) image.threshold = pass.lineThreshold;
    RowSearch search{.state = state,
                     .row = row,
                     .runs = {runs, static_cast<size_t>(nRuns - nRuns % 2)},
                     .probe = {.image = image, .tolerance = state.settings->QRCodeFinderTolerance}};
    _vk_qr_find_finder(search, quietWidth);
    drop_decoded_finders(*state.qr, pass.colorLevel);
}

}  // namespace vemrak
