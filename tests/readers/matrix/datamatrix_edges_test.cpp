#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/line_buffers.h"
#include "engine/transposition.h"
#include "readers/matrix/datamatrix_edges.h"

namespace vemrak::test {
namespace {

// A grey page of slanted strokes on a speckled ground, so that traces run far and also lose their edge.
std::vector<uint8_t> strokes_and_speckles(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (uint8_t& pixel : pixels) pixel = random() % 8 == 0 ? static_cast<uint8_t>(random() % 256) : 230;
    for (int stroke = 0; stroke < 12; ++stroke) {
        const int left = static_cast<int>(random() % width), thickness = 1 + static_cast<int>(random() % 6);
        const int slant = static_cast<int>(random() % 9) - 4;  // pixels across in 16 rows
        for (int y = 0; y < height; ++y) {
            for (int x = left + slant * y / 16; x < left + slant * y / 16 + thickness; ++x) {
                if (x >= 0 && x < width)
                    pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(random() % 90);
            }
        }
    }
    return pixels;
}

// The tracer as it reads: row after row, the finder pixel nearest to the last one found that has a pixel of the other
// colour on `side`, the left one of two as near, until more than `gapTolerance` rows in a row have none.
Point traced_pixel_by_pixel(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search) {
    const auto is_edge = [&](int x, int y) {
        return _vk_dm_pixel(state, candidate, x, y) && !_vk_dm_pixel(state, candidate, x + search.side, y);
    };
    const auto edge_in_row = [&](int around, int y) -> std::optional<int> {
        for (int distance = 0; distance <= search.halfWindow; ++distance) {
            if (is_edge(around - distance, y)) return around - distance;
            if (is_edge(around + distance, y)) return around + distance;
        }
        return std::nullopt;
    };
    Point end = start;
    int missing = 0;
    for (int y = start.y + search.step; y >= 0 && y < state.pass.lineCount; y += search.step) {
        if (const std::optional<int> x = edge_in_row(end.x, y)) {
            end = {*x, y};
            missing = 0;
        } else if (++missing > search.gapTolerance) {
            break;
        }
    }
    return end;
}

// Sets up each reading of a page in turn: rows and columns, both ways along them and both polarities, at the threshold
// given for dark on light or for light on dark.
template <typename Visit>
void for_each_reading(BarcodeState& state, int width, int height, int threshold, int lightOnDarkThreshold,
                      Visit visit) {
    for (const PassKind kind : {kHorizontalPass, kVerticalPass}) {
        const int length = kind == kHorizontalPass ? width : height;
        for (const bool reversed : {false, true}) {
            for (const bool lightOnDark : {false, true}) {
                state.pass = {.kind = kind,
                              .lineCount = kind == kHorizontalPass ? height : width,
                              .lineLength = length,
                              .reversedLength = reversed ? length : 0,
                              .lineThreshold = lightOnDark ? lightOnDarkThreshold : threshold};
                visit(lightOnDark);
            }
        }
    }
}

testing::Message reading_of(const BarcodeState& state, bool lightOnDark) {
    return testing::Message() << "pass " << state.pass.kind << (state.pass.reversedLength ? " reversed" : "")
                              << (lightOnDark ? " light on dark" : "");
}

// Every reading, with windows up to the widest the tracer reads 16 pixels at once and beyond, from starts anywhere up
// to the borders of the page.
TEST(DataMatrixEdges, TraceFollowsTheNearestEdgeInEveryReading) {
    constexpr int kWidth = 61, kHeight = 47;
    const std::vector<uint8_t> pixels = strokes_and_speckles(kWidth, kHeight, 7);
    BarcodeState state;
    state.page.grey = {.topRow = pixels.data(), .rowStep = kWidth, .width = kWidth, .height = kHeight};
    std::mt19937 random(11);
    for_each_reading(state, kWidth, kHeight, 128, 40, [&](bool lightOnDark) {
        const dmbar candidate{.lightOnDark = lightOnDark};
        for (int trial = 0; trial < 400; ++trial) {
            const Point start{static_cast<int>(random() % (state.pass.lineLength + 6)) - 3,
                              static_cast<int>(random() % state.pass.lineCount)};
            const EdgeSearch search{.side = random() % 2 ? 1 : -1,
                                    .step = random() % 2 ? 1 : -1,
                                    .halfWindow = 1 + static_cast<int>(random() % 8),
                                    .gapTolerance = static_cast<int>(random() % 4)};
            SCOPED_TRACE(reading_of(state, lightOnDark)
                         << " from " << start.x << ", " << start.y << " side " << search.side << " step " << search.step
                         << " reach " << search.halfWindow);
            const Point expected = traced_pixel_by_pixel(state, candidate, start, search);
            const Point traced = _vk_dm_trace_edge(state, candidate, start, search);
            ASSERT_EQ(traced.x, expected.x);
            ASSERT_EQ(traced.y, expected.y);
        }
    });
}

// Bars of ink across the page, some longer than a line of it, broken by gaps of a few pixels, on a speckled ground.
OwnedBitmap bars_and_gaps(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    OwnedBitmap page = new_bitmap(width, height, 8, Fill::kNone);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image_row(page.bitmap, y);
        for (int x = 0; x < width; ++x) row[x] = random() % 8 == 0 ? static_cast<uint8_t>(random() % 256) : 230;
    }
    for (int bar = 0; bar < 40; ++bar) {
        const int top = static_cast<int>(random() % height), thickness = 1 + static_cast<int>(random() % 9);
        const int left = static_cast<int>(random() % width) - 40, length = static_cast<int>(random() % (2 * width));
        for (int x = left; x < left + length; x += 1 + static_cast<int>(random() % 90)) {
            const int gap = static_cast<int>(random() % 7);
            for (int y = top; y < std::min(top + thickness, height); ++y) {
                for (int along = std::max(x + gap, 0); along < std::min(x + 90, width); ++along)
                    image_row(page.bitmap, y)[along] = static_cast<uint8_t>(random() % 90);
            }
        }
    }
    return page;
}

// The ink as the search reads it, pixel by pixel: the last finder pixel before more than `maxGap` pixels without one.
int dark_run_end_by_pixels(const BarcodeState& state, const dmbar& candidate, Point start, int maxGap) {
    int last = start.x - 1;
    for (int x = start.x; x <= last + maxGap + 1; ++x) {
        if (_vk_dm_pixel(state, candidate, x, start.y)) last = x;
    }
    return last;
}

// The search for the far end of a leg as it reads: from the edge nearest to the corner, the end of its ink, then on
// from row to row while the ink reaches at least as far.
Point far_end_by_pixels(const BarcodeState& state, const dmbar& candidate, Point corner, int step, int window) {
    const int module = static_cast<int>(candidate.moduleWidth);
    if (candidate.dots) window *= 2;
    std::optional<int> edge;
    for (int distance = 0; distance <= window && !edge; ++distance) {
        for (const int x : {corner.x - distance, corner.x + distance}) {
            const bool isEdge =
                _vk_dm_pixel(state, candidate, x, corner.y) && !_vk_dm_pixel(state, candidate, x - 1, corner.y);
            if (isEdge && !edge) edge = x;
        }
    }
    if (!edge) return corner;
    const int maxGap = std::min(window, candidate.dots ? module - 1 : module / 2);
    const int stride = candidate.dots || module <= 5 ? 1 : module / (module > 10 ? 10 : 5);
    Point end{dark_run_end_by_pixels(state, candidate, {*edge, corner.y}, candidate.dots ? 0 : module / 5), corner.y};
    for (int y = corner.y + step * stride; y >= 0 && y < state.pass.lineCount && std::abs(y - end.y) <= window;
         y += step * stride) {
        const int x = dark_run_end_by_pixels(state, candidate, {end.x - 2, y}, maxGap);
        if (x < end.x - 1) break;
        if (x > end.x) end = {x, y};
    }
    return end;
}

// Every reading, the vertical pass with its columns transposed and without, with gaps up to those that a large module
// allows, from corners anywhere up to the borders of the page.
TEST(DataMatrixEdges, FarEndOfLegFollowsTheInkInEveryReading) {
    constexpr int kWidth = 307, kHeight = 211;
    const OwnedBitmap page = bars_and_gaps(kWidth, kHeight, 5);
    BarcodeState state;
    state.page.grey = grey_page_of(page.bitmap);
    const auto columns = std::make_shared<const OwnedBitmap>(columns_of(page.bitmap));
    std::mt19937 random(13);
    for (const bool transposed : {false, true}) {
        state.lines->columns = transposed ? columns : nullptr;
        for_each_reading(state, kWidth, kHeight, 140, 60, [&](bool lightOnDark) {
            if (transposed && state.pass.kind == kHorizontalPass) return;
            for (int trial = 0; trial < 600; ++trial) {
                const dmbar candidate{
                    .moduleWidth = 1.0 + random() % 70, .lightOnDark = lightOnDark, .dots = random() % 4 == 0};
                const Point corner{static_cast<int>(random() % (state.pass.lineLength + 6)) - 3,
                                   static_cast<int>(random() % state.pass.lineCount)};
                const int step = random() % 2 ? 1 : -1, window = 1 + static_cast<int>(random() % 24);
                SCOPED_TRACE(reading_of(state, lightOnDark)
                             << (transposed ? " transposed" : "") << " from " << corner.x << ", " << corner.y
                             << " step " << step << " window " << window << " module " << candidate.moduleWidth
                             << (candidate.dots ? " dots" : ""));
                const Point expected = far_end_by_pixels(state, candidate, corner, step, window);
                const Point found = findRHS(state, candidate, corner, step, window);
                ASSERT_EQ(found.x, expected.x);
                ASSERT_EQ(found.y, expected.y);
            }
        });
    }
}

}  // namespace
}  // namespace vemrak::test
