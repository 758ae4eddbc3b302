/*
 * Runs the steps that make a page ready for reading on small drawn pages, and compares what comes
 * out with an image, an angle or a count worked out by hand or in a slower way. PageUnderScan
 * holds both the bitmap and the state that the engine calls work on, so a test changes the
 * settings in page.state first and runs the step after that. Repeated calls of prepared() on one
 * page start from the same bitmap but see every setting changed so far. For threads the order is
 * MaxThreads, then _vk_ready_workers, then the step, with the outcome of one thread as the
 * reference.
 */
#include <gtest/gtest.h>

#include "engine/filters.h"
#include "engine/page_scan.h"
#include "engine/rotation.h"
#include "engine/skew_detection.h"
#include "engine/transposition.h"
#include "engine/workers.h"
#include "tests/engine/page_fixture.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

Image prepared(PageUnderScan& page, uint16_t photometric = 0) {
    return image_of(_vk_prepare_bitmap(page.state, page.page.bitmap, 200, photometric).bitmap);
}

Image ramp() {
    Image image(256, 20);
    for (int x = 0; x < 256; ++x) image.fill(x, 0, 1, 20, static_cast<uint8_t>(x));
    return image;
}

// With the default settings the greys pass through unchanged; at ColorProcessingLevel 0 the page
// is cut to two levels. For the same ColorThreshold of 64, photometric 1 puts the cut one grey
// higher, at 65.
TEST(Preparation, ColorThresholdCutsEveryDepthAtTheSameGrey) {
    for (const Depth depth : {Depth::kGrey, Depth::kColour}) {
        PageUnderScan page(ramp(), depth);
        EXPECT_EQ(prepared(page), ramp()) << "mid-tones are kept by default";
        page.state.settings->ColorProcessingLevel = 0;
        page.state.settings->ColorThreshold = 64;
        EXPECT_EQ(prepared(page), ramp().thresholded(64));
        EXPECT_EQ(prepared(page, 1), ramp().thresholded(65));
    }
}

// The settings add up from call to call. Gamma 200 squares the tone: 128 * 128 / 255 is 64. With
// contrast on top, 160 ends at 64, and the negative of that is 255 - 64 = 191. These numbers hold
// only if every call starts from the untouched ramp, which the last line checks.
TEST(Preparation, ToneSettingsChangeACopyAndNotTheCallersPage) {
    PageUnderScan page(ramp(), Depth::kGrey);
    page.state.settings->GammaCorrection = 200;
    EXPECT_EQ(prepared(page).at(128, 0), 64);
    page.state.settings->Contrast = 100;
    EXPECT_EQ(prepared(page).at(160, 0), 64);
    page.state.settings->NegativeImage = 1;
    EXPECT_EQ(prepared(page).at(160, 0), 191);
    EXPECT_EQ(image_of(page.page.bitmap), ramp());
}

// The letter covers 1000 of 32000 pixels, so the lighter side is the paper. kDecidePolarity turns
// the inverted page back and leaves the other alone, while photometric 1 inverts whatever it is
// given.
TEST(Preparation, PolarityIsDecidedByWhatIsMostOfThePage) {
    const Image letter = Image(320, 100).fill(8, 8, 50, 20, kBlack);
    for (const Image& image : {letter, letter.inverted()}) {
        PageUnderScan page(image);
        EXPECT_EQ(prepared(page, kDecidePolarity), letter);
        EXPECT_EQ(prepared(page, 1), image.inverted());
    }
}

// 10 to 50 percent of 1000 columns is 100 to 500 with both ends kept, hence 401 columns. Of 800
// rows it is 80 to 400, hence 321 rows, and the kept area starts at row 79, not 80.
TEST(Preparation, ScanAreaInPercentClearsTheRest) {
    PageUnderScan page(Image(1000, 800, 150), Depth::kGrey);
    page.state.engine.ScanRect = {10, 10, 50, 50};
    page.state.settings->ScanRectMode = 1;
    EXPECT_EQ(prepared(page), Image(1000, 800, kWhite).fill(100, 79, 401, 321, 150));
}

// Black where paper was meant would be an edge for the readers that follow.
TEST(Preparation, BlankingLeavesPaperAtEveryDepth) {
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
        const OwnedBitmap page = bitmap_of(Image(64, 16).fill(16, 4, 16, 8, kBlack), depth);
        // The rectangle is given by its edges, while fill() takes a width and a height: 16 + 16 is
        // 32 and 4 + 8 is 12.
        _vk_blank_rect(page.bitmap, {16, 4, 32, 12});
        EXPECT_EQ(image_of(page.bitmap), Image(64, 16)) << static_cast<int>(depth);
    }
}

// A pixel turns black when at least bias of the nine in its window are black. So 1 thickens (a
// lone dot grows to 3 by 3), 5 is the true median and 9 thins. The outermost rows and columns have
// no full window and are expected to be paper.
TEST(Filters, MedianMatchesAWindowCountedPixelByPixel) {
    const Image image = speckles(131, 9);
    for (const int bias : {1, 2, 5, 8, 9}) {
        Image expected(image.width(), image.height());
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                const Image window = image.cropped(x - 1, y - 1, 3, 3);
                if (std::ranges::count(window.pixels(), kBlack) >= bias) expected.at(x, y) = kBlack;
            }
        }
        EXPECT_EQ(image_of(median_filter(bitmap_of(image, Depth::kBlackAndWhite).bitmap, bias).bitmap), expected)
            << bias;
    }
}

// The threads of a large page filter parts of its rows, which must join into what one thread filters.
TEST(Filters, MedianOnThreadsIsThatOfOne) {
    const Image image = Image(2000, 1100, 128).noisy(90, 3);
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
        // Each call builds its own page, so no filtered bitmap or worker is carried over from one
        // thread count to the next. The workers are readied after MaxThreads is set and before the
        // filter needs them.
        const auto filteredOn = [&](uint16_t threads) {
            PageUnderScan page(depth == Depth::kGrey ? image : image.thresholded(), depth);
            page.state.engine.MaxThreads = threads;
            page.state.settings->MedianFilter = 1;
            page.state.settings->MedianFilterLevel = 2;
            _vk_ready_workers(page.state, false);
            return prepared(page);
        };
        const Image alone = filteredOn(1);
        for (const uint16_t threads : {2, 4, 16}) {
            EXPECT_EQ(filteredOn(threads), alone)
                << "depth " << static_cast<int>(depth) << ", " << threads << " threads";
        }
    }
}

// On grey the filter takes the mean of the window: one black among nine gives 8 * 255 / 9, cut
// down to 226. The nine pixels that see the dot must lie evenly around it; an outcome shifted by
// one would start at 2 or 4.
TEST(Filters, GreyMeanStaysInPlaceOnPaper) {
    const Image dot = Image(9, 9).fill(4, 4, 1, 1, kBlack);
    EXPECT_EQ(image_of(median_filter(bitmap_of(dot, Depth::kGrey).bitmap, 5).bitmap),
              Image(9, 9).fill(3, 3, 3, 3, 226));
}

// The speck is 9 pixels wide but 2 rows high, and the gap in the bar is 2 rows high as well, both
// below the 3 of NoiseReduction. The bar is a single pixel wide and must survive, so size may
// count only across the lines, not along them.
TEST(Filters, NoiseReductionWorksAcrossTheLinesOfThePass) {
    const Image bar = Image(70, 77).fill(66, 10, 1, 60, kBlack);
    const Image dirty = Image(bar).fill(5, 0, 9, 2, kBlack).fill(66, 40, 1, 2, kWhite);
    BarcodeSettings settings;
    settings.NoiseReduction = 3;
    settings.Despeckle = 1;
    // Three quarter turns bring the page into the position where a vertical pass meets the same
    // picture that a horizontal pass meets unturned.
    for (const auto& [pass, turns] : {std::pair{kHorizontalPass, 0}, {kVerticalPass, 3}}) {
        const OwnedBitmap page = bitmap_of(dirty.turned(turns), Depth::kBlackAndWhite);
        reduce_noise(settings, page.bitmap, pass);
        EXPECT_EQ(image_of(page.bitmap), bar.turned(turns));
    }
}

// Draws six stripes that move lean pixels to the right for every 10 rows upwards. At a lean of 4
// the top is shifted by 160 pixels and still fits the page: 380 + 160 + 15 is 555 of 600.
Image stripes(int lean) {
    Image image(600, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 180; x < 420; x += 40) image.fill(x + (400 - y) * lean / 10, y, 15, 1, kBlack);
    }
    return image;
}

// Nothing but a matrix symbol, whose module grid votes for its diagonals about as much as for its own rows and columns:
// at 5 pixels a module, shifts of 5 and 10 pixels in 10 lines, 27 and 45 degrees.
Image lone_matrix_symbol() {
    const Symbol symbol{
        .symbology = Symbology::kQrCode, .data = std::string(600, 'x'), .option2 = 30, .modulePixels = 5};
    return draw(symbol).rotated(1).padded(40);
}

// A lean of 4 in 10 is 21.8 degrees, so 22, and the opposite lean gives 90 - 22 = 68. A lean of 1
// in 10, about 6 degrees, stays at 0. DeskewAfterNormalScan puts 0 in front of the angle found,
// and mode 6 lists its fixed angles even for a blank page.
TEST(Deskew, ChoosesAnglesByEdgeVotesAndMode) {
    const struct {
        Image image;
        int16_t mode, afterNormalScan;
        std::vector<int> angles;
    } cases[] = {
        {stripes(4), 2, 0, {22}},
        {stripes(-4), 2, 0, {68}},
        {stripes(1), 2, 0, {0}},
        {stripes(4), 2, 1, {0, 22}},
        {stripes(4), 1, 0, {0}},
        {Image(99, 99), 6, 0, {0, 15, 30, 45, 60, 75}},
        {lone_matrix_symbol(), 2, 0, {0, 45}},
    };
    for (const auto& each : cases) {
        PageUnderScan page(each.image);
        page.state.engine.DeskewMode = each.mode;
        page.state.engine.DeskewAfterNormalScan = each.afterNormalScan;
        EXPECT_EQ(_vk_detect_skew_angles(page.state), each.angles);
    }
}

// Sampled columns are gathered eight rows at a time, the bits of two-level rows sixteen bytes at once, with the rows
// and the columns left over one by one; wherever a page ends, they must be the lines of the transposed page.
TEST(Deskew, SampledColumnsAreThoseOfTheTransposedPage) {
    // Sixteen bytes of bits are 128 pixels, so 127, 128 and 129 end just before, at and after a
    // block. Heights such as 9, 17 and 41 leave one row over after the groups of eight.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 9}, {127, 8}, {128, 15}, {129, 17}, {300, 41}, {1029, 23}};
    for (const auto& [width, height] : sizes) {
        for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
            const Image noise = Image(width, height, 128).noisy(90, static_cast<uint32_t>(width));
            const OwnedBitmap page = bitmap_of(depth == Depth::kGrey ? noise : noise.thresholded(), depth);
            const OwnedBitmap columns = columns_of(page.bitmap);
            for (const int step : {1, 10}) {
                // Threads sample parts of the rows, each but the last ending at a multiple of 8.
                SampledColumns inParts = unsampled_columns(page.bitmap, step);
                // A height of 41 is sampled as rows 0 to 16, 16 to 32 and 32 to 41. The parts
                // write into one shared SampledColumns, so a part that touched its neighbour's
                // rows would show up here.
                for (int first = 0; first < height; first += 16)
                    sample_rows(page.bitmap, step, first, std::min(first + 16, height), inParts);
                const SampledColumns sampled = sample_columns(page.bitmap, step);
                EXPECT_EQ(inParts.pixels, sampled.pixels) << width << " x " << height << ", in parts";
                // With a step of 10, sample 3 is column 30 of the page, which is row 30 of the
                // transposed page.
                for (int x = 0, sample = 0; x < width; x += step, ++sample) {
                    const uint8_t* column = memory_row(columns.bitmap, x);
                    EXPECT_TRUE(std::equal(column, column + sampled.stride, sampled.column(sample)))
                        << width << " x " << height << ", depth " << static_cast<int>(depth) << ", column " << x
                        << " of every " << step;
                }
            }
        }
    }
}

// The threads of a large page share the counts of its grey levels, its sampled columns and the votes of its rows and
// columns, each taking some; added up, their votes must be those of one thread.
TEST(Deskew, ThreadsCountTheVotesOfOne) {
    // Lines of three slopes and three greys, two sets near the upright and one near the level,
    // give both rows and columns votes to count. On an empty page a lost or doubled part could go
    // unnoticed.
    Image image = Image(1400, 1600, 210).noisy(30, 7);
    for (int y = 0; y < 1600; ++y) {
        for (int x = 100; x < 600; x += 37) image.fill(x + (1600 - y) * 3 / 10, y, 12, 1, 50);
        for (int x = 900; x < 1300; x += 41) image.fill(x - y / 10, y, 9, 1, 90);
    }
    for (int x = 0; x < 1400; ++x) {
        for (int y = 1100; y < 1300; y += 31) image.fill(x, y + x * 2 / 10, 1, 8, 70);
    }
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
        const auto votesOn = [&](uint16_t threads) {
            PageUnderScan page(image, depth);
            page.state.engine.MaxThreads = threads;
            _vk_ready_workers(page.state, false);
            return _vk_count_skew_votes(page.state);
        };
        const SkewVotes alone = votesOn(1);
        for (const uint16_t threads : {2, 4, 16}) {
            EXPECT_EQ(votesOn(threads), alone) << "depth " << static_cast<int>(depth) << ", " << threads << " threads";
        }
    }
}

TEST(Deskew, PointsOfARotatedCopyMapBackToWhereTheyCameFrom) {
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
        PageUnderScan page(Image(100, 50).fill(80, 5, 4, 4, kBlack), depth);
        // The rotation is set before the copy is made, and the bounds of the copy before a point
        // is mapped back, since both calls work from the page state.
        page.state.page.rotation = rotation_by(30);
        const OwnedBitmap copy = *_vk_rotate_bitmap(page.state, page.page.bitmap);
        set_bitmap_bounds(page.state, copy.bitmap);
        const Image image = image_of(copy.bitmap);
        // 100 * cos 30 + 50 * sin 30 is 111.6 and 100 * sin 30 + 50 * cos 30 is 93.3, both cut
        // down. The test stops here on another size, because the index of the ink is split into
        // column and row by 111 below.
        ASSERT_EQ(std::pair(image.width(), image.height()), std::pair(111, 93));
        const auto ink = static_cast<int>(std::ranges::find(image.pixels(), kBlack) - image.pixels().begin());
        // The mark spans 80 to 84 and 5 to 9, and the rectangle allows one pixel more on every
        // side for rounding in the two rotations.
        EXPECT_TRUE(contains({79, 4, 85, 10}, _vk_unrotate_point(page.state.page, {ink % 111, ink / 111})));
    }
}

}  // namespace
}  // namespace vemrak::test
