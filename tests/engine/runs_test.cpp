#include <gtest/gtest.h>

#include "tests/engine/page_fixture.h"

namespace vemrak::test {
namespace {

using Runs = std::vector<int>;

Runs runs_pixel_by_pixel(const Image& image, int y) {
    Runs runs{0};
    for (int x = 0; x < image.width(); ++x) {
        if ((image.at(x, y) == kBlack) != (runs.size() % 2 == 0)) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

Image line_of(const std::vector<uint8_t>& greys) {
    Image image(static_cast<int>(greys.size()), 1);
    for (int x = 0; x < image.width(); ++x) image.at(x, 0) = greys[x];
    return image;
}

TEST(Runs, RowsAndColumnsOfAnySizeMatchAWalkPixelByPixel) {
    for (const auto& [width, height] : {std::pair{1, 1}, {7, 15}, {64, 64}, {65, 127}, {200, 17}}) {
        for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << " x " << static_cast<int>(depth));
            const Image image = speckles(width, height), turnedLeft = image.turned(3);
            PageUnderScan rows(image, depth), columns(image, depth, kVerticalPass);
            for (int y = 0; y < height; ++y) ASSERT_EQ(rows.runs(y), runs_pixel_by_pixel(image, y));
            for (int y = 0; y < width; ++y) ASSERT_EQ(columns.runs(y), runs_pixel_by_pixel(turnedLeft, y));
            EXPECT_EQ(rows.runs(height), Runs{});
        }
    }
}

TEST(Runs, WindowKeepsPositionsInBothDirections) {
    PageUnderScan page(Image(100, 1).fill(10, 0, 5, 1, kBlack).fill(40, 0, 20, 1, kBlack), Depth::kGrey);
    EXPECT_EQ(page.runs(0, 30, 50), (Runs{40, 10, 50}));
    page.state.pass.reversedLength = 100;
    EXPECT_EQ(page.runs(0, 70, 100), (Runs{85, 5, 10}));
}

TEST(Runs, GreyLineIsCutAtItsOwnThresholdAndOnlyAtEdges) {
    EXPECT_EQ(PageUnderScan(line_of({200, 120, 119, 40, 200}), Depth::kGrey).runs(0), (Runs{2, 2, 1}));
    EXPECT_EQ(PageUnderScan(line_of({150, 160, 140, 160}), Depth::kGrey).runs(0), Runs{4}) << "a flat line";

    PageUnderScan ripple(line_of({200, 40, 125, 115, 125, 200}), Depth::kGrey);
    EXPECT_EQ(ripple.runs(0), (Runs{1, 1, 4}));
    ripple.state.settings->EdgeThreshold = 0;
    EXPECT_EQ(ripple.runs(0), (Runs{1, 1, 1, 1, 2}));

    PageUnderScan shadow(line_of({250, 150, 250, 250, 250, 110, 10, 110}), Depth::kGrey);
    shadow.state.settings->ColorChunks = 2;
    EXPECT_EQ(shadow.runs(0), (Runs{1, 1, 4, 1, 1}));
}

TEST(Runs, SkewedLineClimbsAsItsRowFormulaSays) {
    for (const int slope : {1, -1, 3, -5, 8}) {
        for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
            PageUnderScan page(Image(100, 200).fill(80, 100 - 10 * slope, 1, 1, kBlack), depth);
            page.state.pass.skewSlope = slope;
            EXPECT_EQ(page.runs(100), (Runs{80, 1, 19})) << slope;
            EXPECT_EQ(_vk_skew_row_at(page.state, 80, 100), 100 - 10 * slope);
        }
    }
}

TEST(Runs, MergingAndReversing) {
    vemrak::Run runs[8] = {0, 5, 1, 5, 9, 4};
    EXPECT_EQ(merge_narrow_runs(runs, 6, 3), 4);
    EXPECT_EQ(Runs(runs, runs + 6), (Runs{0, 11, 9, 4, 0, 0}));
    reverse_runs(runs, 4);
    EXPECT_EQ(Runs(runs, runs + 5), (Runs{0, 4, 9, 11, 0}));
}

}  // namespace
}  // namespace vemrak::test
