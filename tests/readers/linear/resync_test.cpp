/*
 * Checks that Code 128, Code 39 and Code 93 symbols still give their whole value when no single
 * line through them can be read from end to end. The Resync fixture runs its tests for five
 * readers, Code 128 and Code 39 with both values of UseOld1DAlgorithms, and scans damaged or
 * tilted pages through a session whose settings carry over from scan to scan. Where SkewedLinear
 * is set to 0 the same page must give nothing, which proves that one line is not enough. The
 * ResyncPruning tests need no image: they hand run widths straight to resync_prune_smallest.
 */
#include "readers/linear/resync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "tests/readers/linear/bars.h"

namespace vemrak::test {
namespace {

// Capitals and hyphens only, as plain Code 39 has no lower case and all the readers share this
// text.
constexpr const char* kData = "RESYNC-ABCDEFGH-XYZ";
constexpr int kMargin = 60;

struct Reader {
    const char* name;
    Symbology symbology;
    int useOld1DAlgorithms;
};

class Resync : public testing::TestWithParam<Reader> {
protected:
    Resync() { session.set("UseOld1DAlgorithms", GetParam().useOld1DAlgorithms); }

    Image symbol(int height, const char* data = kData) const {
        return draw_bars(bars_of({.symbology = GetParam().symbology, .data = data}), height);
    }

    // No line gets through: the upper half loses a stretch, the lower half another.
    Image damaged_symbol() const {
        // The blots start at 45% and 70% of the width. In an image 1000 pixels wide they cover 450
        // to 519 above and 700 to 769 below, so what one half loses the other still has. They stay
        // apart while a quarter of the width is at least 70 pixels.
        Image image = symbol(40);
        const int half = image.height() / 2;
        return image.fill(image.width() * 9 / 20, 0, 70, half, kWhite)
            .fill(image.width() * 14 / 20, half, 70, half, kWhite);
    }

    Session session{"<ReadCode93>1</><DeskewMode>0</>"};
};

INSTANTIATE_TEST_SUITE_P(Readers, Resync,
                         testing::Values(Reader{"Code128", Symbology::kCode128, 1},
                                         Reader{"Code128Own", Symbology::kCode128, 0},
                                         Reader{"Code39", Symbology::kCode39, 1},
                                         Reader{"Code39Own", Symbology::kCode39, 0},
                                         Reader{"Code93", Symbology::kCode93, 1}),
                         [](const auto& test) { return test.param.name; });

TEST_P(Resync, ReadsDamagedCharactersOnANeighbouringLine) {
    const Image page = damaged_symbol();
    for (int turns = 0; turns < 4; ++turns) {
        EXPECT_EQ(values(session.scan(page.turned(turns), Depth::kBlackAndWhite)), Texts{kData}) << turns;
        EXPECT_EQ(values(session.scan(page.turned(turns).blurred(0.6))), Texts{kData}) << turns << ", grey";
    }
    // Comes last because the setting stays in the session and would spoil the scans above.
    EXPECT_EQ(values(session.set("SkewedLinear", 0).scan(page)), Texts{});
}

TEST_P(Resync, ReadsTheWholeRestOfTheOtherLine) {
    Image page = symbol(20);
    const int half = page.height() / 2;
    // The upper half keeps the first 48% of the width, the lower half all but the first 20%. Of
    // 1000 pixels, 200 to 479 are whole in both, and only there can a reader pass from one to the
    // other.
    page.fill(page.width() * 12 / 25, 0, page.width(), half, kWhite).fill(0, half, page.width() / 5, half, kWhite);
    EXPECT_EQ(values(session.scan(page.turned(1), Depth::kBlackAndWhite)), Texts{kData});
}

TEST_P(Resync, FollowsASymbolThatNoLineCrosses) {
    // A level line stays inside bars 60 high for about 60 / sin 7° = 492, so it leaves a longer
    // symbol at the top or bottom before its end.
    for (const double degrees : {-7.0, 7.0}) {
        const Image page = symbol(60).rotated(degrees);
        // Set to 1 again in each round, as the round before left it at 0.
        EXPECT_EQ(values(session.set("SkewedLinear", 1).scan(page, Depth::kBlackAndWhite)), Texts{kData}) << degrees;
        EXPECT_EQ(values(session.set("SkewedLinear", 0).scan(page, Depth::kBlackAndWhite)), Texts{}) << degrees;
    }
}

TEST_P(Resync, TheLineGoesOnAfterTheSymbol) {
    const Image first = damaged_symbol(), second = symbol(40, "NEXT");
    Image page(first.width() + second.width() + 4 * kMargin, first.height());
    page.paste(first, 0, 0).paste(second, page.width() - second.width(), 0);
    session.load("<MaxBarcodesPerPage>0</><ScanDirection>1</>");
    EXPECT_EQ(values(session.scan(page, Depth::kBlackAndWhite)), (Texts{kData, "NEXT"}));
}

TEST_P(Resync, SurvivesExtremeSettings) {
    const Image page = damaged_symbol();
    for (const char* key : {"ResyncChars", "ResyncRows", "MinResyncs"}) {
        for (const int value : {-32768, 0, 100, 32767}) {
            Session extreme("<ReadCode93>1</><DeskewMode>0</><TimeOut>0</>");
            extreme.set("UseOld1DAlgorithms", GetParam().useOld1DAlgorithms).set(key, value);
            // No result is accepted here, but a wrong one is not: the loop body runs only for
            // values that were found.
            for (const std::string& found : values(extreme.scan(page))) EXPECT_EQ(found, kData) << key << value;
        }
    }
}

TEST(ResyncPruning, JoinsTheOneNarrowestRunWithItsNeighbours) {
    using Runs = std::vector<vemrak::Run>;
    const auto pruned = [](Runs runs) {
        const int count = static_cast<int>(runs.size());
        runs.resize(count + kRunSlack);
        BarInfo info;
        info.runs = runs.data();
        info.nRuns = count;
        // Run 0 is the margin, so the symbol starts at run 1 and takes the rest of the line.
        // Joining three runs into one removes two, from count - 1 to count - 3.
        info.index = 1;
        info.symbolRuns = count - 1;
        if (!resync_prune_smallest(info)) return Runs{};
        EXPECT_EQ(info.symbolRuns, count - 3);
        return Runs(info.runs, info.runs + info.nRuns);
    };
    // The 1 joins the 3 and the 5 beside it: 3 + 1 + 5 = 9. In the cases below the call must
    // refuse, which the lambda turns into an empty list.
    EXPECT_EQ(pruned({50, 4, 4, 3, 1, 5, 8, 4}), (Runs{50, 4, 4, 9, 8, 4}));
    EXPECT_EQ(pruned({50, 4, 1, 3, 1, 5, 8, 4}), Runs{}) << "two of them";
    EXPECT_EQ(pruned({50, 1, 4, 3, 4, 5, 8, 4}), Runs{}) << "the first";
    EXPECT_EQ(pruned({50, 4, 4, 3, 4, 5, 8, 1}), Runs{}) << "the last of the line";
}

// Symbols of eight runs and more are searched eight at a time; any length, and a narrowest run in any place, must come
// out as one at a time would have it.
TEST(ResyncPruning, FindsTheNarrowestRunInSymbolsOfAnyLength) {
    std::mt19937 random(7);
    for (int count = 2; count <= 40; ++count) {
        for (int round = 0; round < 200; ++round) {
            std::vector<vemrak::Run> runs(count + 1 + kRunSlack, 9);  // the line has one run after the symbol
            for (int k = 0; k < count; ++k) runs[k] = static_cast<vemrak::Run>(2 + random() % 6);
            const int speck = static_cast<int>(random() % count);
            runs[speck] = 1;
            if (random() % 3 == 0) runs[random() % count] = 1;  // often not alone
            BarInfo info;
            info.runs = runs.data();
            info.nRuns = count + 1;
            info.index = 0;
            info.symbolRuns = count;
            // Counted from the widths and not from the draws, since the second 1 may fall on the
            // first and leave it alone after all.
            const bool alone = std::ranges::count(std::span(runs).first(count), 1) == 1;
            ASSERT_EQ(resync_prune_smallest(info), alone && speck > 0) << count << " runs, speck at " << speck;
            if (alone && speck > 0) {
                // The old widths are read from the vector after the call, so this can hold only if
                // the joined line lies elsewhere and info.runs points to it. A speck in the
                // symbol's last place joins the 9 that follows.
                EXPECT_EQ(info.runs[speck - 1], runs[speck - 1] + 1 + runs[speck + 1]);
            }
        }
    }
}

}  // namespace
}  // namespace vemrak::test
