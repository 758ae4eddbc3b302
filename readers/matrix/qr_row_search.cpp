#include <algorithm>
#include <cstdlib>
#include <span>

#include "engine/time_out.h"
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

// The finder whose five runs begin at the cursor, if the pixels above and below confirm it.
std::optional<QrFinder> finder_at(RowSearch& search, RunCursor first) {
    const Run* runs = &search.runs[first.index];
    const QrFinderWidths widths{runs[0], runs[1], runs[2], runs[3], runs[4]};
    const int width = _vk_qr_finder_ratio_test(search.probe, widths);
    if (width == 0) return std::nullopt;

    const QrExtent onRow{.centre = first.x + width / 2, .length = width};
    const int noise = std::ranges::min(widths) / 2;
    search.probe.image.inverted = first.index % 2 == 0;
    const std::optional<QrExtent> down = _vk_qr_measure_vertical(search.probe, {onRow.centre, search.row}, noise);
    if (!down) return std::nullopt;
    const std::optional<QrExtent> across = _vk_qr_measure_horizontal(search.probe, {onRow.centre, down->centre}, noise);
    return make_finder(search.probe.image, across.value_or(onRow), *down);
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
bool read_from_finder(RowSearch& search, RunCursor cursor) {
    const std::optional<QrFinder> first = finder_at(search, cursor);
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

// `first` is the first of the finder's five runs. The ends of the row count as quiet.
bool has_quiet_side(std::span<const Run> runs, int first, int quietWidth) {
    const int after = first + kFinderRuns;
    const bool startsRow = first == 1 || (first == 2 && runs[0] == 0);
    return startsRow || runs[first - 1] >= quietWidth || after >= std::ssize(runs) || runs[after] >= quietWidth;
}

void _vk_qr_find_finder(RowSearch& search, int quietWidth) {
    BarcodeState& state = search.state;
    const GreyPage& page = state.page.grey;
    if (!state.pass.plainLine && int64_t{page.width} * page.height < kSmallImagePixels) quietWidth = 0;

    const int stride = state.settings->QrCodeReadInverted ? 1 : 2;
    const std::span<const Run> runs = search.runs;
    for (RunCursor cursor = advanced(search, {}, 1); has_finder_room(search, cursor);) {
        if (has_quiet_side(runs, cursor.index, quietWidth) && read_from_finder(search, cursor)) {
            state.qr->foundOnLine = true;
            if (!state.settings->MultipleRead) return;
        }
        // The room for a finder leaves room for the step.
        cursor.x += stride == 1 ? runs[cursor.index] : runs[cursor.index] + runs[cursor.index + 1];
        cursor.index += stride;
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
