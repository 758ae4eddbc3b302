/*
 * Draws labels at known places on pages, scans them and checks which values come back, in which
 * order, where and in which direction. Most tests go through a Session, configured by a settings
 * text; the last two call the engine's scan on a state directly, to see its return codes and its
 * list of blank pages. The helpers label and expect_at belong together, since one draws symbols
 * without a margin and the other takes the image's edges as the barcode's corners.
 */
#include "engine/page_scan.h"

#include <gtest/gtest.h>

#include "engine/results.h"
#include "tests/engine/page_fixture.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

// A quiet zone would be part of the image and move its edges away from the bars, so there is none.
// The page around the pasted label has to supply the white space.
Image label(const std::string& value, int heightModules = 30) {
    return draw({.data = value, .quietModules = 0, .heightModules = heightModules});
}

void expect_at(const Barcode& barcode, int left, int top, const Image& symbol, int tolerance) {
    EXPECT_NEAR(barcode.left, left, tolerance);
    EXPECT_NEAR(barcode.top, top, tolerance);
    EXPECT_NEAR(barcode.right, left + symbol.width(), tolerance);
    EXPECT_NEAR(barcode.bottom, top + symbol.height(), tolerance);
}

// Each quarter turn moves on by one entry of the table: one turn makes the label run downward, two
// make it run leftward. The odd page width of 701 leaves the last byte of a one-bit row only
// partly used, as 701 = 87 * 8 + 5.
TEST(PageScan, ReportsPlaceAndDirectionInEveryOrientation) {
    constexpr int kDirections[] = {kRightward, kDownward, kLeftward, kUpward};
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey, Depth::kColour}) {
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(testing::Message() << turns << " turns at depth " << static_cast<int>(depth));
            const Image symbol = label("Place-1", 120).turned(turns);
            const Barcodes found = Session().scan(Image(701, 603).paste(symbol, 210, 130).faded(40, 210), depth);
            ASSERT_EQ(values(found), Texts{"Place-1"});
            EXPECT_EQ(found[0].direction, kDirections[turns]);
            expect_at(found[0], 210, 130, symbol, 8);
        }
    }
}

// Positive angles turn clockwise on the page: 45 degrees runs down and right, 120 down and left,
// and -30 up and right. The box to expect is that of the whole rotated image, so the tolerance is
// wider than for upright labels.
TEST(PageScan, TiltedLabelIsReadFromARotatedCopy) {
    for (const auto& [degrees, direction] :
         {std::pair{45, kDownRight}, {120, kDownLeft}, {220, kUpLeft}, {-30, kUpRight}}) {
        SCOPED_TRACE(degrees);
        const Image symbol = label("Tilted-22").rotated(degrees);
        const Barcodes found =
            Session("<DeskewMode>6</><MaxBarcodesPerPage>0</>").scan(Image(800, 700).paste(symbol, 300, 100));
        ASSERT_EQ(values(found), Texts{"Tilted-22"});
        EXPECT_EQ(found[0].direction, direction);
        expect_at(found[0], 300, 100, symbol, 25);
    }
}

// The label is only 12 modules high and tilted by 14 degrees, too low for a straight line to cross
// all of its bars. Deskewing is off, and both scans use one session, so the skew tolerance alone
// makes the difference.
TEST(PageScan, SkewedLinesReadWhatStraightOnesCannot) {
    const Image page = label("Skewed-333", 12).rotated(-14).padded(60);
    Session session("<DeskewMode>0</><SkewedLinear>0</><SkewSpeed>1</><SkewLineJump>1</>");
    EXPECT_EQ(values(session.scan(page)), Texts{});
    EXPECT_EQ(values(session.set("SkewTolerance", 2).scan(page)), Texts{"Skewed-333"});
}

TEST(PageScan, SettingsChooseAmongTheBarcodesOfAPage) {
    const Image page = Image(900, 900)
                           .paste(label("upper"), 80, 60)
                           .paste(label("lower"), 80, 700)
                           .paste(label("aside").turned(1), 700, 300);
    // Where a single barcode is kept, one thread makes the choice predictable: the scan starts at
    // the foot of the page and keeps "lower", unless BarcodesAtTopOfPage makes it "upper".
    // ScanDirection 2 leaves only the turned label, and 12 fits none of the three.
    const std::pair<const char*, Texts> cases[] = {
        {"<MaxBarcodesPerPage>0</>", {"lower", "aside", "upper"}},
        {"<MaxBarcodesPerPage>0</><LineJump>20</><MaxThreads>1</>", {"lower", "aside", "upper"}},
        {"<MaxBarcodesPerPage>0</><ScanDirection>2</>", {"aside"}},
        {"<MaxBarcodesPerPage>0</><ScanDirection>12</>", {}},
        {"<MaxThreads>1</><UseFastScan>0</>", {"lower"}},
        {"<MaxThreads>1</><UseFastScan>0</><BarcodesAtTopOfPage>1</>", {"upper"}},
        {"<MaxThreads>1</><MultipleRead>0</><MaxBarcodesPerPage>0</>", {"upper"}},
    };
    for (const auto& [settings, expected] : cases)
        EXPECT_EQ(values(Session(settings).scan(page)), expected) << settings;
    Session twoThreads;
    // Which label wins may change from run to run, so only the number of results is checked.
    for (int race = 0; race < 20; ++race) EXPECT_EQ(twoThreads.scan(page).size(), 1U);
}

// With four threads or more, each pass reads its straight lines from both ends at once, in chunks, and keeps what the
// far chunks gave only where the near ones left nothing for them; with more threads, several band workers read the far
// chunks. Wherever the labels lie that must give what one thread gives: the horizontal pass starts at the foot of the
// page, the vertical one at its left edge.
TEST(PageScanOnThreads, LinesReadFromBothEndsGiveWhatOneThreadGives) {
    // The defaults describe an upright Code 128 label, so most pages need only a value and a
    // place. Places are in pixels, on a page of 700 by 1400.
    struct Label {
        std::string value;
        int left, top, turns = 0;
        Symbology symbology = Symbology::kCode128;
        int heightModules = 30;
    };
    const std::pair<const char*, std::vector<Label>> pages[] = {
        {"none", {}},
        {"first lines", {{"near-1", 60, 1260}}},
        {"last lines", {{"far-2", 60, 15, 0, Symbology::kCode128, 60}}},
        {"a few of the last lines", {{"short-8", 60, 20, 0, Symbology::kCode128, 10}}},
        {"both ends", {{"near-3", 60, 1260}, {"FAR-4", 300, 15, 0, Symbology::kCode39}}},
        {"middle", {{"middle-5", 200, 640}}},
        {"columns at both ends", {{"left-6", 10, 300, 1}, {"right-7", 560, 900, 3}}},
    };
    const char* const settings[] = {"<MaxBarcodesPerPage>0</>", "<MaxBarcodesPerPage>1</>",
                                    "<MaxBarcodesPerPage>1</><UseFastScan>0</>",
                                    "<MaxBarcodesPerPage>0</><LineJump>3</>"};
    for (const auto& [name, labels] : pages) {
        Image page(700, 1400);
        for (const Label& each : labels)
            page.paste(draw({.symbology = each.symbology,
                             .data = each.value,
                             .quietModules = 0,
                             .heightModules = each.heightModules})
                           .turned(each.turns),
                       each.left, each.top);
        for (const char* const text : settings) {
            for (const Depth depth : {Depth::kGrey, Depth::kBlackAndWhite}) {
                SCOPED_TRACE(testing::Message() << name << ", " << text << ", depth " << static_cast<int>(depth));
                const Barcodes expected = Session(text).set("MaxThreads", 1).scan(page, depth);
                // Without this check, a reader that found nothing at all would pass, since two
                // empty results are equal.
                EXPECT_EQ(expected.empty(), labels.empty());
                for (const int threads : {4, 8, 16}) {
                    Session threaded(text);
                    threaded.set("MaxThreads", threads);
                    // Threads may interleave differently each time, so each count is tried three
                    // times. Whole results are compared, including places and order, not just
                    // values.
                    for (int race = 0; race < 3; ++race) EXPECT_EQ(threaded.scan(page, depth), expected) << threads;
                }
            }
        }
    }
}

TEST(PageScan, UndecodableBarsAreReportedOnRequest) {
    std::vector<int> widths;
    // Squares modulo 5 give 0, 1, 4, 4, 1, so the widths repeat as 1, 2, 5, 5, 2: a regular row of
    // bars that decodes to nothing.
    for (int i = 0; i < 61; ++i) widths.push_back(1 + i * i % 5);
    const Image page = draw_elements(widths).padded(50);
    EXPECT_EQ(values(Session().scan(page)), Texts{});
    EXPECT_EQ(typed_values(Session("<ReportUnreadBarcodes>1</>").scan(page)), Texts{"UNREAD:UNREAD"});
}

// The label lies beyond 32767, the largest signed 16-bit number, on a page of 65535 pixels, the
// widest that is accepted. Two turns keep width and height, so the unturned symbol serves for the
// expected box.
TEST(PageScan, PositionsOnVeryLongLinesDoNotWrap) {
    const Image symbol = label("far-away");
    const Barcodes found = Session().scan(Image(65535, 120).paste(symbol.turned(2), 60000, 10), Depth::kBlackAndWhite);
    ASSERT_EQ(values(found), Texts{"far-away"});
    expect_at(found[0], 60000, 10, symbol, 8);
}

// Two planes, 7 bits a pixel, rows too short for their pixels and a width of 65536 are each
// refused with the same code, while null pixels give the general failure. An empty bitmap and one
// with a negative height are accepted and hold no barcode. In the last case, 9 pixels of 4 bits
// need 36 bits, so 5 bytes a row suffice.
TEST(PageScan, LayoutsThatCannotBeReadAreRefused) {
    std::vector<uint8_t> pixels(70000);
    const std::pair<BarcodeBitmap, int> cases[] = {
        {{.width = 9, .height = 9, .widthBytes = 9, .bitsPixel = 8, .bits = nullptr}, kGeneralFailure},
        {{.width = 9, .height = 9, .widthBytes = 9, .planes = 2, .bitsPixel = 8, .bits = pixels.data()},
         kUnsupportedLayout},
        {{.width = 9, .height = 9, .widthBytes = 9, .bitsPixel = 7, .bits = pixels.data()}, kUnsupportedLayout},
        {{.width = 10, .height = 9, .widthBytes = 9, .bitsPixel = 8, .bits = pixels.data()}, kUnsupportedLayout},
        {{.width = 65536, .height = 1, .widthBytes = 65536, .bitsPixel = 8, .bits = pixels.data()}, kUnsupportedLayout},
        {{.width = 0, .height = 0, .bitsPixel = 8, .bits = pixels.data()}, 0},
        {{.width = 9, .height = -9, .widthBytes = 5, .bitsPixel = 4, .bits = pixels.data()}, 0},
    };
    // One state serves all the cases, so a refused bitmap must not affect the answer for the next.
    BarcodeState state;
    for (const auto& each : cases)
        EXPECT_EQ(_vk_scan_user_bitmap(state, each.first, 0, 0), each.second) << &each - cases;
}

TEST(PageScan, BlankPagesAreListed) {
    BarcodeState state;
    state.settings->IndexBlankPages = 1;
    const Image paper(400, 400, 230);
    // Light noise, or a black band along the top edge, still counts as blank; a black square of 40
    // pixels near the middle does not.
    const std::pair<Image, size_t> cases[] = {
        {paper.noisy(3), 1},
        {Image(paper).fill(0, 0, 400, 90, kBlack), 1},
        {Image(paper).fill(150, 150, 40, 40, kBlack), 0},
        {Image(200, 200), 0},  // all margin
    };
    for (const auto& [image, count] : cases) {
        for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
            _vk_scan_user_bitmap(state, bitmap_of(image, depth).bitmap, 200, 0);
            // The state is shared by all the scans, so these counts hold only because each scan
            // starts its list anew.
            EXPECT_EQ(blank_pages(state).size(), count);
        }
    }
}

}  // namespace
}  // namespace vemrak::test
