#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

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

// Rows and columns, both ways along them and both polarities, with windows up to the widest the tracer reads 16
// pixels at once and beyond, from starts anywhere up to the borders of the page.
TEST(DataMatrixEdges, TraceFollowsTheNearestEdgeInEveryReading) {
    constexpr int kWidth = 61, kHeight = 47;
    const std::vector<uint8_t> pixels = strokes_and_speckles(kWidth, kHeight, 7);
    BarcodeState state;
    state.page.grey = {.topRow = pixels.data(), .rowStep = kWidth, .width = kWidth, .height = kHeight};
    std::mt19937 random(11);
    for (const PassKind kind : {kHorizontalPass, kVerticalPass}) {
        const int length = kind == kHorizontalPass ? kWidth : kHeight;
        for (const bool reversed : {false, true}) {
            for (const bool lightOnDark : {false, true}) {
                state.pass = {.kind = kind,
                              .lineCount = kind == kHorizontalPass ? kHeight : kWidth,
                              .lineLength = length,
                              .reversedLength = reversed ? length : 0,
                              .lineThreshold = lightOnDark ? 40 : 128};
                const dmbar candidate{.lightOnDark = lightOnDark};
                for (int trial = 0; trial < 400; ++trial) {
                    const Point start{static_cast<int>(random() % (length + 6)) - 3,
                                      static_cast<int>(random() % state.pass.lineCount)};
                    const EdgeSearch search{.side = random() % 2 ? 1 : -1,
                                            .step = random() % 2 ? 1 : -1,
                                            .halfWindow = 1 + static_cast<int>(random() % 8),
                                            .gapTolerance = static_cast<int>(random() % 4)};
                    SCOPED_TRACE(testing::Message() << "pass " << kind << (reversed ? " reversed" : "")
                                                    << (lightOnDark ? " light on dark" : "") << " from " << start.x
                                                    << ", " << start.y << " side " << search.side << " step "
                                                    << search.step << " reach " << search.halfWindow);
                    const Point expected = traced_pixel_by_pixel(state, candidate, start, search);
                    const Point traced = _vk_dm_trace_edge(state, candidate, start, search);
                    ASSERT_EQ(traced.x, expected.x);
                    ASSERT_EQ(traced.y, expected.y);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vemrak::test
