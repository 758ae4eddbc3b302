/*
 * Checks how a line of pixels is turned into runs, the lengths of its white and black stretches in
 * turn, beginning with a white one that may be 0. The fast ways, which work on blocks of pixels or
 * runs, are compared with plain walks one by one over many lengths, since their mistakes tend to
 * sit at the ends of blocks. Short lines with runs worked out by hand cover thresholds, windows,
 * direction and skew. Random input comes from generators with a fixed seed, so a failure comes
 * back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/simd.h"
#include "tests/engine/page_fixture.h"

namespace vemrak::test {
namespace {

using Runs = std::vector<int>;

// An odd number of runs means that the last one is white, an even number that it is black; a pixel
// of the other colour opens a new run. Black, black, white gives 0, 2, 1.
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
            // A vertical pass reads the columns of the page as the rows of the image after three
            // quarter turns.
            PageUnderScan rows(image, depth), columns(image, depth, kVerticalPass);
            for (int y = 0; y < height; ++y) ASSERT_EQ(rows.runs(y), runs_pixel_by_pixel(image, y));
            for (int y = 0; y < width; ++y) ASSERT_EQ(columns.runs(y), runs_pixel_by_pixel(turnedLeft, y));
            // The row just past the last one gives no runs at all, not a single white one.
            EXPECT_EQ(rows.runs(height), Runs{});
        }
    }
}

TEST(Runs, WindowKeepsPositionsInBothDirections) {
    PageUnderScan page(Image(100, 1).fill(10, 0, 5, 1, kBlack).fill(40, 0, 20, 1, kBlack), Depth::kGrey);
    // The bar at 10 lies outside the window and counts as white, the bar at 40 is cut at 50, and
    // the runs still add up to the 100 pixels of the line, so positions hold.
    EXPECT_EQ(page.runs(0, 30, 50), (Runs{40, 10, 50}));
    page.state.pass.reversedLength = 100;
    // The window is in reversed positions too: 70 to 100 covers pixels 29 down to 0, and the bar
    // at 10 to 14 begins at 99 - 14 = 85.
    EXPECT_EQ(page.runs(0, 70, 100), (Runs{85, 5, 10}));
}

TEST(Runs, GreyLineIsCutAtItsOwnThresholdAndOnlyAtEdges) {
    // Halfway between 40 and 200 is 120, and a pixel must be darker than that to be black: 120 is
    // white and 119 is not.
    EXPECT_EQ(PageUnderScan(line_of({200, 120, 119, 40, 200}), Depth::kGrey).runs(0), (Runs{2, 2, 1}));
    EXPECT_EQ(PageUnderScan(line_of({150, 160, 140, 160}), Depth::kGrey).runs(0), Runs{4}) << "a flat line";

    PageUnderScan ripple(line_of({200, 40, 125, 115, 125, 200}), Depth::kGrey);
    // 115 is darker than the cut at 120 but only 10 away from its neighbours, too small a step for
    // an edge until EdgeThreshold is 0.
    EXPECT_EQ(ripple.runs(0), (Runs{1, 1, 4}));
    ripple.state.settings->EdgeThreshold = 0;
    EXPECT_EQ(ripple.runs(0), (Runs{1, 1, 1, 1, 2}));

    PageUnderScan shadow(line_of({250, 150, 250, 250, 250, 110, 10, 110}), Depth::kGrey);
    shadow.state.settings->ColorChunks = 2;
    // 150 is black in the first four pixels while 110 is white in the last four, which no single
    // threshold for the line could give.
    EXPECT_EQ(shadow.runs(0), (Runs{1, 1, 4, 1, 1}));
}

// Greys that make the sixteen-at-a-time cut take each of its ways: no crossing, a steep step, a slow slope whose
// crossing counts only against the extreme further back, and crossings at the ends of blocks and windows.
std::vector<uint8_t> awkward_line(int pattern, int length, std::mt19937& random) {
    std::vector<uint8_t> line(static_cast<size_t>(length));
    const auto next = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    // Drawn once for the line, also for patterns that use neither of them.
    const int flat = next(0, 255), slope = next(1, 40);
    bool dark = false;
    for (int x = 0, left = 0, level = 128; x < length; ++x) {
        switch (pattern) {
            case 0:  // noise
                line[x] = static_cast<uint8_t>(next(0, 255));
                break;
            case 1:  // a saw of ramps
                // Falls from 255 to 0 and climbs back, a full turn every 510 / slope pixels.
                line[x] = static_cast<uint8_t>(std::abs((x * slope) % 510 - 255));
                break;
            case 2:
                line[x] = static_cast<uint8_t>(flat);
                break;
            case 3:  // blurred bars
                // Flips at the first pixel already, then after 1 to 21 pixels, as left counts
                // those still to come.
                if (left-- == 0) dark = !dark, left = next(0, 20);
                // The level moves by about one slope a pixel, so a narrow bar ends before it
                // reaches full black or white.
                level = std::clamp(level + (dark ? -slope : slope) + next(-3, 3), 0, 255);
                line[x] = static_cast<uint8_t>(level);
                break;
            case 4:  // steps of about one edge, near the middle
                // Steps of 18 to 22 fall on both sides of 20, one of the edge thresholds tried.
                line[x] = static_cast<uint8_t>(std::clamp(128 + next(-1, 1) * next(18, 22) + next(-3, 3), 0, 255));
                break;
            case 5:  // black and white, then a flat grey whose small steps count against the white further back
                line[x] = static_cast<uint8_t>(x < length / 3 ? next(0, 1) * 250 : 128 + next(-6, 6));
                break;
            default:
                line[x] = next(0, 1) ? 255 : 0;
        }
    }
    return line;
}

TEST(Runs, GreyLineCutByBlocksMatchesTheCutPixelByPixel) {
    std::mt19937 random(7);
    std::vector<int> lengths;
    for (int length = 1; length <= 200; ++length) lengths.push_back(length);
    for (const int multiple : {256, 320, 1024}) lengths.insert(lengths.end(), {multiple - 1, multiple, multiple + 1});

    BarcodeState state;
    BarcodeSettings& settings = *state.settings;
    std::vector<vemrak::Run> buffer;
    Runs blockCut, pixelCut;  // the runs, then the line threshold left for the next line
    std::vector<bool> widths{false};
    // The cut of 32 at a time is tried only where the processor has AVX2; elsewhere its
    // instructions would end the test.
    if (platform::has_avx2()) widths.push_back(true);
    for (const int length : lengths) {
        for (int pattern = 0; pattern < 7; ++pattern) {
            const std::vector<uint8_t> line = awkward_line(pattern, length, random);
            const int start = std::uniform_int_distribution(0, length / 3)(random);
            // At least one pixel is left in the window: a length of 1 gives 0 to 1.
            const int end = length - std::uniform_int_distribution(0, (length - start) / 3)(random);
            // Any read past the window is a read past the buffer.
            const std::vector<uint8_t> pixels(line.begin(), line.begin() + end);
            for (const int edge : {0, 1, 20, 255}) {
                // 0 lets the line find its own threshold. 256, 300 and -3 lie outside the range of
                // a grey, and both cuts must treat them alike.
                for (const int threshold : {0, 1, 128, 255, 256, 300, -3}) {
                    const int chunks = std::uniform_int_distribution(1, 5)(random);
                    // A threshold left by an earlier line, -90, 0, 90 or 180, is tried only
                    // together with a threshold of 0.
                    const int lineThreshold = threshold == 0 ? std::uniform_int_distribution(-1, 2)(random) * 90 : 0;
                    const bool startInBar = std::uniform_int_distribution(0, 1)(random);
                    settings.EdgeThreshold = static_cast<int16_t>(edge);
                    settings.ColorThreshold = static_cast<int16_t>(threshold);
                    settings.ColorChunks = static_cast<uint16_t>(chunks);
                    // At a slice of 0, a chunk whose darkest pixel is black has a threshold of 0: no pixel is dark.
                    state.pass.sliceValue = std::uniform_int_distribution(0, 4)(random) * 25;
                    const auto cut = [&](auto cutLine, Runs& runs) {
                        buffer.assign(static_cast<size_t>(length) + 2, 0);
                        RunWriter writer{.runs = buffer.data()};
                        // Ends the white run at position 0, so that the cut goes on inside a bar.
                        if (startInBar) end_run_at(writer, 0);
                        // Set before each cut, because a cut leaves its own value here and the
                        // next would otherwise start from that.
                        state.pass.lineThreshold = lineThreshold;
                        cutLine(state, pixels.data(), Window{start, end}, -1, writer);
                        runs.assign(buffer.begin(), buffer.begin() + writer.count);
                        runs.push_back(state.pass.lineThreshold);
                    };
                    cut(cut_grey_line_by_pixels, pixelCut);
                    for (const bool wide : widths) {
                        // The block cut takes the same arguments and one more for its width, which
                        // is added here so that cut() can call both.
                        cut([&](auto&&... arguments) { cut_grey_line_by_blocks(arguments..., wide); }, blockCut);
                        ASSERT_EQ(blockCut, pixelCut)
                            << (wide ? "32" : "16") << " at a time, pattern " << pattern << ", length " << length
                            << ", window " << start << " to " << end << ", edge " << edge << ", threshold " << threshold
                            << ", line threshold " << lineThreshold << ", chunks " << chunks
                            << (startInBar ? ", from a bar" : "");
                    }
                }
            }
        }
    }
}

// A chunk's extremes are taken 32 pixels at a time where the processor can, the last 32 overlapping those before.
TEST(Runs, ExtremesOfAnyStretchMatchAWalkPixelByPixel) {
    std::mt19937 random(7);
    std::vector<uint8_t> pixels(300);
    for (int length = 1; length <= 200; ++length) {
        for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(std::uniform_int_distribution(60, 190)(random));
        // A start of up to 99 and a length of up to 200 stay within the 300 pixels, and the
        // stretch begins at changing alignments.
        const int start = std::uniform_int_distribution(0, 99)(random);
        const std::span stretch(pixels.data() + start, static_cast<size_t>(length));
        // One extreme at a random place, so that each lane and the overlapped end hold one at times.
        stretch[std::uniform_int_distribution(0, length - 1)(random)] = 0;
        // This may land on the 0 just planted, as it must at a length of 1. The expected values
        // are therefore taken from the stretch and not assumed to be 0 and 255.
        stretch[std::uniform_int_distribution(0, length - 1)(random)] = 255;
        const Extremes extremes = extremes_of(stretch);
        EXPECT_EQ(extremes.darkest, *std::ranges::min_element(stretch)) << length;
        EXPECT_EQ(extremes.lightest, *std::ranges::max_element(stretch)) << length;
    }
}

// A slope is the number of rows climbed in 8 columns: at column 80 a slope of 3 is 30 rows up, so
// row 70, and -5 is 50 rows down, so row 150. The dot is met only if the line passes exactly
// there.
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
    // The run of 1 is below 3 and joins its neighbours: 5 + 1 + 5 is 11. Two entries fall away and
    // are cleared, while the leading 0 stays, as it holds the place of the first white run.
    EXPECT_EQ(merge_narrow_runs(runs, 6, 3), 4);
    EXPECT_EQ(Runs(runs, runs + 6), (Runs{0, 11, 9, 4, 0, 0}));
    // These four runs end in a bar, so the reversed line needs an empty white run in front; the
    // old leading 0 moves to the end as a fifth entry.
    reverse_runs(runs, 4);
    EXPECT_EQ(Runs(runs, runs + 5), (Runs{0, 4, 9, 11, 0}));
}

// Reversal goes eight runs from each end at a time, with blocks that overlap in the middle and a tail one by one.
TEST(Runs, ReversalOfAnyLengthMatchesAReversalOneByOne) {
    std::mt19937 random(7);
    for (int count = 0; count <= 70; ++count) {
        std::vector<vemrak::Run> runs(static_cast<size_t>(count) + 1 + kRunSlack);
        // No run is 0, so a 0 in the outcome can only be the one added for an even count.
        for (vemrak::Run& run : runs) run = static_cast<vemrak::Run>(random() % 60000 + 1);
        std::vector<vemrak::Run> expected = runs;
        const int reversed = count % 2 == 0 ? count + 1 : count;
        // An even count ends in a bar. The entry after the last run becomes 0 and takes part in
        // the reversal: 3, 5 turns into 0, 5, 3.
        if (count % 2 == 0) expected[static_cast<size_t>(count)] = 0;
        std::reverse(expected.begin(), expected.begin() + reversed);
        reverse_runs(runs.data(), count);
        // The whole buffer is compared, slack included, so a block written past the end of the
        // runs fails as well.
        EXPECT_EQ(runs, expected) << count << " runs";
    }
}

}  // namespace
}  // namespace vemrak::test
