/*
 * Draws PDF417 and MicroPDF417 symbols, damages them and checks that a scan still gives the
 * encoded text, or no value once the damage is beyond repair. Some tests edit the ModuleGrid by
 * module position, which must happen before draw_rows triples the rows and adds the margin; others
 * paint on the finished Image in pixels. The debug tests look at the dump of the codeword matrix
 * instead of the text.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/readers/pdf417/drawing.h"

namespace vemrak::test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

constexpr int kCharacter = 17;  // modules

const std::string kText = "Claim 2026-0815, page 3 of 7, Smith & Sons Ltd";

// Where a data column of a full-size symbol begins, in modules.
constexpr int data_column(int column) {
    // The start pattern and the left row indicator come first, so data column 1 begins at module 3
    // * 17 = 51.
    return (2 + column) * kCharacter;
}

// Paints over the codewords at `x` in `count` rows, but leaves their first bar for the column to be followed by.
ModuleGrid blotted(ModuleGrid rows, int x, int firstRow, int count) {
    // The last of the 17 modules, a space, is left alone so that the next codeword still begins
    // with a visible edge. The grid is a copy, so a caller can blot the same rows again to another
    // extent.
    for (int row = firstRow; row < firstRow + count; ++row) rows[row].replace(x, kCharacter - 1, kCharacter - 1, '#');
    return rows;
}

// Puts a well-formed but wrong codeword at `x`: that of a row of the same cluster.
void misprint(ModuleGrid& rows, int x, int row) {
    // Clusters repeat every three rows. Rounding the row count down to a multiple of three keeps
    // the cluster when the index wraps: of 10 rows, row 7 takes from 10 % 9 = 1, whereas 10 % 10 =
    // 0 would be another cluster.
    const std::string other = rows[(row + 3) % (rows.size() / 3 * 3)].substr(x, kCharacter);
    // Equal codewords would make the misprint no damage at all. A failure here returns from this
    // helper alone, and the calling test goes on.
    ASSERT_NE(rows[row].substr(x, kCharacter), other);
    rows[row].replace(x, kCharacter, other);
}

Barcodes scan(const Image& page, const std::string& settings = "") {
    return Session(kBothReaders + settings).scan(page, Depth::kBlackAndWhite);
}

TEST(Pdf417Damage, ErasuresAreSolvedUpToTheBudgetAndLowerTheQuality) {
    // Levels 0 to 3 have 2, 4, 8 and 16 check codewords. From level 1 on, the budget is three
    // fewer than that.
    const struct { int level, mostErasures; } cases[] = {{0, 1}, {1, 1}, {2, 5}, {3, 13}};
    for (const auto& [level, mostErasures] : cases) {
        SCOPED_TRACE(level);
        const ModuleGrid rows = encode(pdf417(kText, level, 2));
        // The blot is one codeword wide, so each row it covers costs exactly one erasure.
        const Barcodes found = scan(draw_rows(blotted(rows, data_column(1), 1, mostErasures)));
        ASSERT_EQ(values(found), Texts{kText});
        EXPECT_LE(found[0].quality, 3);
        EXPECT_EQ(values(scan(draw_rows(blotted(rows, data_column(1), 1, mostErasures + 1)))), Texts{});
    }
}

TEST(Pdf417Damage, OneMisprintIsCorrectedBesideErasuresAndTwoGiveNoValue) {
    ModuleGrid rows = blotted(encode(pdf417(kText, 3, 3)), data_column(0), 2, 4);
    misprint(rows, data_column(2), 5);
    EXPECT_EQ(values(scan(draw_rows(rows))), Texts{kText});
    // The grid still holds the blots and the first misprint, so this is the second error at an
    // unmarked place.
    misprint(rows, data_column(1), 0);
    EXPECT_EQ(values(scan(draw_rows(rows))), Texts{});
}

TEST(Pdf417Damage, BlottedPaddingIsGuessed) {
    Symbol symbol = pdf417("Hi", 1, 2);
    symbol.option3 = 12;  // rows
    // Level 1 has 4 check codewords, fewer than the 6 erasures. The symbol has 24 codewords, and
    // the blots hit numbers 6 to 16 in steps of two, all behind the text and before the check
    // codewords at 20, so known padding has to fill them.
    EXPECT_EQ(values(scan(draw_rows(blotted(encode(symbol), data_column(0), 3, 6)))), Texts{"Hi"});
}

TEST(Pdf417Damage, MicroSymbolOfThinRowsSurvivesTwoMisprints) {
    ModuleGrid rows = encode(micro_pdf417(kText, 2));
    // In a micro symbol the first codeword follows a row address pattern of 10 modules, not the 34
    // modules of a full-size one.
    misprint(rows, 10, 4);
    misprint(rows, 10 + kCharacter, 9);
    // Calling draw_modules directly skips the tripling in draw_rows, so the rows stay one module
    // high.
    EXPECT_EQ(values(scan(draw_modules(rows, 3, 16))), Texts{kText});
}

// A column whose edge is lost above the start line must still be followed past a flaw below it, and the other way.
TEST(Pdf417Damage, ColumnsAreFollowedAcrossCreases) {
    Image page = draw_rows(encode(pdf417(kText, 0, 2)));
    // A row is 3 modules of 3 pixels, 9 in all, so a step of 9 from offset 4 whitens the middle
    // line of each row.
    for (int y = kMargin + 4; y < page.height() - kMargin; y += 9) page.fill(0, y, page.width(), 1, kWhite);
    for (const int turns : {0, 2}) {
        EXPECT_EQ(values(scan(page.turned(turns), "<BarcodesAtTopOfPage>1</>")), Texts{kText}) << turns;
    }
}

TEST(Pdf417Damage, StartAndStopPatternsMayBeFlawed) {
    const Image clean = draw_rows(encode(pdf417(kText, 2, 4)), 4);
    // Four data columns and the right row indicator precede the stop pattern, so it begins at 48 +
    // 4 * 119 = 524 pixels.
    const int stop = kMargin + 4 * data_column(5);
    const struct {
        const char* name;
        int left, width;
        uint8_t grey;
    } cases[] = {
        {"start bar split by a scratch", kMargin + 15, 1, kWhite},
        {"start bar trimmed to six modules", kMargin, 8, kWhite},
        {"rule in the quiet zone", kMargin - 10, 2, kBlack},
        {"stop bar split by a scratch", stop + 12, 1, kWhite},
        {"last bar of the stop pattern cut off", stop + 4 * kCharacter, 4, kWhite},
        {"stop pattern and right row indicator cut off", stop - 4 * kCharacter + 4, 200, kWhite},
    };
    for (const auto& [name, left, width, grey] : cases) {
        // fill paints in place, so each case works on its own copy of the clean page.
        EXPECT_EQ(values(scan(Image(clean).fill(left, 0, width, clean.height(), grey))), Texts{kText}) << name;
    }
}

TEST(Pdf417Damage, SymbolWithATornCornerIsWidenedByALaterLine) {
    ModuleGrid rows = encode(pdf417(kText, 2, 4));
    // Below the first two rows, only the first module of the right row indicator is kept; it
    // closes the last data column.
    const size_t torn = rows[0].size() - data_column(4) - 1;
    for (size_t row = 2; row < rows.size(); ++row) rows[row].replace(data_column(4) + 1, torn, torn, '.');
    const Image page = draw_rows(rows);
    const Barcodes found = scan(page, "<MaxBarcodesPerPage>0</>");
    ASSERT_EQ(values(found), Texts{kText});
    // Lines through the torn rows see a symbol without its right end. The reported place must
    // still reach the edge that rows 0 and 1 show.
    EXPECT_EQ(found[0].right, page.width() - kMargin);
}

TEST(Pdf417Damage, ReadsThroughAScanner) {
    const struct {
        const char* name;
        double degrees, scale, blur;
        uint8_t threshold;  // 0 keeps the page grey
    } cases[] = {
        {"leaning", 4, 0.8, 0.6, 128},       {"leaning on its head", 176, 0.8, 0.6, 128},
        {"small and grey", -1, 0.6, 0.7, 0}, {"spread ink", 0.5, 1, 1.3, 185},
        {"starved ink", 90.5, 1, 1.2, 80},
    };
    for (const Symbol& symbol : {pdf417(kText, 2, 4), compact_pdf417(kText, 2, 4), micro_pdf417(kText, 3)}) {
        for (const auto& [name, degrees, scale, blur, threshold] : cases) {
            // Blur and noise come before the threshold, so they roughen the edges of the black and
            // white page too.
            const Image grey = draw_rows(encode(symbol), 4).rotated(degrees).scaled(scale).blurred(blur).noisy(6);
            Session session(kBothReaders + "<DeskewMode>0</>");
            const Barcodes found =
                threshold ? session.scan(grey.thresholded(threshold), Depth::kBlackAndWhite) : session.scan(grey);
            EXPECT_EQ(values(found), Texts{kText}) << name << ", symbology " << static_cast<int>(symbol.symbology);
        }
    }
}

TEST(Pdf417Damage, BlottedSymbolGivesItsValueOrNone) {
    constexpr int kTrials = 120;
    std::mt19937 random(3);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    int repaired = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string text = random_text(random, 30);
        // Odd trials draw micro symbols of 2 to 4 columns, even ones full-size symbols of levels 0
        // to 3: trial 6 has level 3, trial 7 has 2 + 1 = 3 columns.
        Image page = draw_rows(encode(trial % 2 ? micro_pdf417(text, 2 + trial % 3) : pdf417(text, trial / 2 % 4, 3)));
        for (int blots = 2 + below(8); blots > 0; --blots) {
            const int left = kMargin + below(page.width() - 2 * kMargin);
            const int top = kMargin + below(page.height() - 2 * kMargin);
            const int width = 3 + below(40), height = 3 + below(30);
            page.fill(left, top, width, height, blots % 2 ? kBlack : kWhite);
        }
        // A page that gives nothing passes; a wrong text does not.
        for (const Barcode& barcode : scan(page)) {
            EXPECT_EQ(barcode.value, text) << "trial " << trial;
            ++repaired;
        }
    }
    // The lower bound shows that damage does get repaired, the upper one that the blots are heavy
    // enough to defeat some symbols.
    EXPECT_GT(repaired, kTrials / 3);
    EXPECT_LT(repaired, kTrials);
}

// The left row indicators of a symbol are overwritten with those of a larger one, in every row that tells one fact.
TEST(Pdf417Damage, IndicatorsThatDescribeNoPossibleSymbolGiveNoValue) {
    // Compact symbols have no right row indicators, which would contradict the replaced left ones.
    Symbol withRows = compact_pdf417(kText, 0, 2);
    withRows.option3 = 90;
    Symbol withColumns = compact_pdf417(kText, 0, 30);
    withColumns.option3 = 30;
    const struct {
        const char* name;
        Symbol larger;
        int firstRow;           // 0 tells the rows, 1 the level, 2 the data columns
        const char* debugText;  // data columns, rows, level
    } cases[] = {
        {"512 check codewords", compact_pdf417(kText, 8, 6), 1, R"(false, 2, [0-9]+, 8, .*)"},
        {"90 rows", withRows, 0, R"(false, 2, (88|89|90), 0, .*)"},
        {"30 data columns", withColumns, 2, R"(false, 30, [0-9]+, 0, .*)"},
    };
    for (const auto& [name, larger, firstRow, debugText] : cases) {
        ModuleGrid rows = encode(compact_pdf417(kText, 0, 2));
        const ModuleGrid largerRows = encode(larger);
        // The replacement goes row by row at equal indices, which keeps the clusters right but
        // needs the larger symbol to have at least as many rows.
        ASSERT_GE(largerRows.size(), rows.size()) << name;
        for (size_t row = firstRow; row < rows.size(); row += 3) {
            rows[row].replace(kCharacter, kCharacter, largerRows[row].substr(kCharacter, kCharacter));
        }
        EXPECT_EQ(values(scan(draw_rows(rows))), Texts{}) << name;
        // The dump shows that the structure was taken from the indicators.
        EXPECT_THAT(values(scan(draw_rows(rows), "<PDF417Debug>1</>")), ElementsAre(MatchesRegex(debugText))) << name;
    }
}

TEST(Pdf417Damage, UncorrectableSymbolIsReportedOnRequest) {
    // Four erasures are beyond the budget of one that level 1 has in the erasure test above.
    const Image label = draw_rows(blotted(encode(pdf417(kText, 1, 2)), data_column(0), 2, 4));
    const Image page = Image(600, 900).paste(label, 0, 0);
    EXPECT_EQ(values(scan(page)), Texts{});
    EXPECT_EQ(typed_values(scan(page, "<ReportUnreadBarcodes>8</>")), Texts{"UNREAD:UNREAD"});
}

TEST(Pdf417Damage, DebugResultDumpsTheMatrix) {
    const ModuleGrid rows = encode(pdf417("ABCD", 1, 2));
    // Two columns by four rows make 8 codewords, 4 of them for checking. The length 004 counts
    // itself, 001 is "AB" and 063 is "CD".
    EXPECT_THAT(values(scan(draw_rows(rows), "<PDF417Debug>1</>")),
                ElementsAre(MatchesRegex(R"(true, 2, 4, 1, 0, 004\(09\), 001\(09\), 063\(09\)(, ...\(09\)){5})")));
    // Blotting column 1 in rows 0 and 1 hits codewords 1 and 3, which show as -001. The fifth
    // field counts these two, more than level 1 can solve, hence false.
    EXPECT_THAT(values(scan(draw_rows(blotted(rows, data_column(1), 0, 2)), "<PDF417Debug>1</>")),
                ElementsAre(MatchesRegex(R"(false, 2, 4, 1, 2, 004\(09\), -001\(00\), 063\(09\), -001\(00\), .*)")));
}

}  // namespace
}  // namespace vemrak::test
