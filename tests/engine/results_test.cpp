/*
 * Feeds made-up reads into the result store, as the readers would, and checks which of them become
 * results, in what order and with what rectangle. A test adds its hits, then _vk_finish_scan
 * closes the scan, vemrakCreateResults builds the list, and values, scores and rectangles are
 * asked for after that. The hits gather in the shared state, so a test that goes on with the same
 * page calls vemrakResultsInit first. What decides between reads is mainly the number of lines
 * they were seen on, their type, and whether they overlap.
 */
#include "engine/results.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/report.h"
#include "engine/result_store.h"
#include "tests/engine/page_fixture.h"

namespace vemrak::test {
namespace {

using Values = std::vector<std::string>;

// The page is blank, so the rectangle of a record is just that of its hits.
class Results : public testing::Test {
protected:
    PageUnderScan page{Image(1000, 500)};
    BarcodeState& state = page.state;

    // 0 sets no limit, so that a value missing from the results was rejected and not merely cut
    // off.
    void SetUp() override { state.settings->MaxBarcodesPerPage = 0; }

    // Adds one read for each row, 200 pixels wide, so rows is the number of lines that agree on
    // the value.
    void hit(const char* value, const char* type, int firstRow, int rows, int left = 100) {
        for (int row = firstRow; row < firstRow + rows; ++row)
            _vk_add_row_bar_code(state, value, type, row, left, left + 200);
    }

    Values finish() {
        _vk_finish_scan(state);
        vemrakCreateResults(state);
        return {result_values(state).begin(), result_values(state).end()};
    }
};

// Four lines are enough for a Code 39 value on its own, three are not, and the same four count for
// nothing beside a value read on seven.
TEST_F(Results, WeakReadsCountOnlyWhenNothingElseIsFound) {
    hit("WEAK", "CODE39", 10, 4);
    hit("WEAKER", "CODE39", 200, 3);
    EXPECT_EQ(finish(), Values{"WEAK"});

    vemrakResultsInit(state);
    hit("WEAK", "CODE39", 10, 4);
    hit("STRONG", "CODE39", 200, 7);
    EXPECT_EQ(finish(), Values{"STRONG"});

    // None of these may come through even as the sole weak read: one line, five lines of Code 25,
    // 29 lines of a patch code, and 20 lines that all leave the same character unknown.
    vemrakResultsInit(state);
    hit("ONCE", "CODE39", 10, 1);
    hit("1234", "CODE25", 100, 5);
    hit("TYPE", "PATCH", 200, 29);
    hit("AB\x81Z", "CODE39", 300, 20);
    EXPECT_EQ(finish(), Values{});
}

// Bars on the page give a read the height of its bars, so the rectangle no longer tells one line from several.
class ResultsOnBars : public testing::Test {
protected:
    Image bars{1000, 500};

    void SetUp() override {
        // Ten bars from 100 to 290, which is the span of 190 pixels that scan() gives its reads.
        for (int x = 100; x < 300; x += 20) bars.fill(x, 50, 10, 100, kBlack);
    }

    // Reads "ONCE" on each row, from the left edge given for it to 190 pixels further.
    Values scan(std::initializer_list<std::pair<int, int>> rowsAndLefts) {
        PageUnderScan page(bars);
        for (const auto& [row, left] : rowsAndLefts)
            _vk_add_row_bar_code(page.state, "ONCE", "CODE39", row, left, left + 190);
        _vk_finish_scan(page.state);
        vemrakCreateResults(page.state);
        return {result_values(page.state).begin(), result_values(page.state).end()};
    }
};

TEST_F(ResultsOnBars, AValueReadOnOneLineOnlyIsNoResult) {
    // Three reads of row 100 count as one line. A read at row 120 makes a second line, however the
    // reads are spread over the two.
    EXPECT_EQ(scan({{100, 100}, {100, 100}, {100, 100}}), Values{}) << "at three thresholds, or in both directions";
    EXPECT_EQ(scan({{100, 100}, {120, 100}}), Values{"ONCE"});
    EXPECT_EQ(scan({{100, 100}, {100, 100}, {120, 100}, {100, 100}}), Values{"ONCE"});
}

// A slanting line through a row of dots or letters reads the same on the next line, shifted along the row.
TEST_F(ResultsOnBars, LinesThatReadAValueShiftedAlongTheRowReadNoSymbol) {
    // Each line here starts 21 pixels after the one before. The second set moves by 9 pixels at
    // most and is still one symbol.
    EXPECT_EQ(scan({{100, 100}, {101, 121}, {102, 142}, {103, 163}}), Values{});
    EXPECT_EQ(scan({{100, 100}, {101, 101}, {102, 99}, {110, 108}}), Values{"ONCE"}) << "an edge, or bars that lean";
}

TEST_F(Results, LinesFillInEachOthersUnknownCharacters) {
    hit("AB\x81Z", "CODE39", 10, 4);
    // The literal is split because a hex escape takes in every hex digit that follows, and the B
    // after it is one.
    hit("\x81"
        "BYZ",
        "CODE39", 14, 4);
    EXPECT_EQ(finish(), Values{"ABYZ"});
}

// The reads cover rows 10 to 489 of 500. They must stay together as one result that counts all 480
// lines.
TEST_F(Results, TallBarsGiveOneResult) {
    hit("TALL", "CODE128", 10, 480);
    EXPECT_EQ(finish(), Values{"TALL"});
    EXPECT_EQ(scan_results(state)[0].hits, 480);
    EXPECT_EQ(_vk_get_quality_score(state, 0), 5);
}

// RIGHT7 lies within the rows of RIGHT1 and loses by 8 lines to 60. The shorter 123456 loses to
// 12345678 although it has twice the lines and starts 5 rows below its end. INSIDE lies within the
// square of the matrix symbol.
TEST_F(Results, MisreadingsLoseToWhatTheyOverlap) {
    hit("RIGHT1", "CODE39", 10, 60);
    hit("RIGHT7", "CODE39", 30, 8);
    hit("12345678", "CODE25", 200, 20);
    hit("123456", "CODE25", 225, 40);
    hit("INSIDE", "CODE128", 400, 20, 600);
    _vk_add_2d_bar_code(state, "SQUARE", "QRCODE", {.rect = {590, 380, 810, 480}}, 400, 0, 80);
    EXPECT_EQ(finish(), (Values{"SQUARE", "12345678", "RIGHT1"})) << "from the foot of the page upwards";
}

TEST_F(Results, DuplicatesAndFilters) {
    // Without duplicates the right-hand "ab-12" is the one that stays, since it comes after
    // "4711". The upper-case pattern matches lower-case values, and a pattern that is no valid
    // expression filters nothing.
    const struct {
        void (*change)(BarcodeSettings&);
        Values expected;
    } cases[] = {
        {[](BarcodeSettings&) {}, {"ab-12", "4711", "ab-12"}},
        {[](BarcodeSettings& s) { s.AllowDuplicateValues = 0; }, {"4711", "ab-12"}},
        {[](BarcodeSettings& s) { s.MaxBarcodesPerPage = 2; }, {"ab-12", "4711"}},
        {[](BarcodeSettings& s) { s.ReadNumeric = 1; }, {"4711"}},
        {[](BarcodeSettings& s) { s.MaxLength = 4; }, {"4711"}},
        {[](BarcodeSettings& s) { s.Pattern = "^AB-[0-9]{2}$"; }, {"ab-12", "ab-12"}},
        {[](BarcodeSettings& s) { s.Pattern = "(broken"; }, {"ab-12", "4711", "ab-12"}},
    };
    for (const auto& each : cases) {
        *state.settings = {.MaxBarcodesPerPage = 0};
        each.change(*state.settings);
        vemrakResultsInit(state);
        // All three share their rows, so the order of the results comes from the left edges 50,
        // 400 and 750.
        hit("ab-12", "CODE128", 10, 20, 50);
        hit("4711", "CODE128", 10, 20, 400);
        hit("ab-12", "CODE128", 10, 20, 750);
        EXPECT_EQ(finish(), each.expected) << &each - cases;
    }
}

TEST_F(Results, ReadingsOfOneSymbolLeaveTheOneThatSaysMore) {
    // With Show2DCornersInResults on, the part from the @ is taken as a corner, so the two
    // overlapping MATRIX reads are one value and the 90 beats the 60. With it off they are two
    // different values and both stay. The SAME symbols lie 300 pixels apart and merge only when
    // duplicates are not allowed.
    const struct {
        const char* name;
        void (*change)(BarcodeState&);
        Values expected;
    } cases[] = {
        {"a supplement, when it is asked for",
         [](BarcodeState& s) { s.settings->ReadEAN13Supplemental = 1; },
         {"5901234123457 12", "MATRIX@12,11", "SAME", "SAME"}},
        {"the reading seen on more lines", [](BarcodeState&) {}, {"5901234123457", "MATRIX@12,11", "SAME", "SAME"}},
        {"corners apart, the better symbol",
         [](BarcodeState& s) { s.engine.Show2DCornersInResults = 0; },
         {"5901234123457", "MATRIX@10,10", "MATRIX@12,11", "SAME", "SAME"}},
        {"one of equal values",
         [](BarcodeState& s) { s.settings->AllowDuplicateValues = 0; },
         {"5901234123457", "MATRIX@12,11", "SAME"}},
    };
    for (const auto& each : cases) {
        *state.settings = {.MaxBarcodesPerPage = 0};
        // Set anew for each case, because the third turns it off and resetting the settings does
        // not reach the engine.
        state.engine.Show2DCornersInResults = 1;
        each.change(state);
        vemrakResultsInit(state);
        hit("5901234123457 12", "EAN13", 10, 20);
        hit("5901234123457", "EAN13", 10, 30);
        _vk_add_2d_bar_code(state, "MATRIX@10,10", "QRCODE", {.rect = {100, 300, 200, 400}}, 300, 0, 60);
        _vk_add_2d_bar_code(state, "MATRIX@12,11", "QRCODE", {.rect = {130, 300, 230, 400}}, 301, 0, 90);
        _vk_add_2d_bar_code(state, "SAME", "QRCODE", {.rect = {400, 300, 500, 400}}, 300, 0, 50);
        _vk_add_2d_bar_code(state, "SAME", "QRCODE", {.rect = {800, 300, 900, 400}}, 300, 0, 70);
        Values found = finish();
        // Sorted, so that the case tells which readings stay and not where they lie.
        std::ranges::sort(found);
        EXPECT_EQ(found, each.expected) << each.name;
    }
}

TEST_F(Results, RectangleIsGivenInTheUnitsOfItsOwnPage) {
    state.source.faxScale = 0.5F;
    hit("FIRST", "CODE39", 50, 101);
    finish();
    // Changed after the results exist: a rectangle worked out from the current page and not from
    // its own would come out wrong below.
    state.source.faxScale = 1;
    state.page.unrotatedWidth = 77;

    Rect rect;
    EXPECT_EQ(_vk_get_bar_code_rect(state, 0, rect), 1);
    // Rows 50 to 150 at a scale of 0.5 are 25 to 75; the columns are not scaled.
    EXPECT_EQ(rect, (Rect{100, 25, 300, 75}));
    state.engine.RectUnits = 1;
    _vk_get_bar_code_rect(state, 0, rect);
    // In percent of the page as scaled: 100 of 1000 columns is 10, and 25 of 500 * 0.5 = 250 rows
    // is 10 too.
    EXPECT_EQ(rect, (Rect{10, 10, 30, 30}));
    EXPECT_EQ(_vk_get_bar_code_rect(state, 1, rect), -1);
}

}  // namespace
}  // namespace vemrak::test
