#include <gtest/gtest.h>

#include "tests/readers/linear/bars.h"

namespace vemrak::test {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr size_t kRunsPerChar = 10;

Bars code39_bars(const std::string& data, int narrow = 3, int wide = 8) {
    Bars bars = bars_of({.symbology = Symbology::kCode39, .data = data, .modulePixels = 1});
    for (int& width : bars) width = width == 1 ? narrow : wide;
    return bars;
}

// The parameter is UseOld1DAlgorithms.
class Code39 : public testing::TestWithParam<int> {
protected:
    Code39() { session.set("UseOld1DAlgorithms", GetParam()); }
    Session session;
};

INSTANTIATE_TEST_SUITE_P(Readers, Code39, testing::Values(1, 0),
                         [](const auto& test) { return test.param ? "Generic" : "Own"; });

TEST_P(Code39, ReadsRandomSymbolsInEveryDirection) {
    std::mt19937 random(39);
    for (int round = 0; round < 24; ++round) {
        const std::string data = round == 0 ? std::string(kAlphabet) : random_text(random, kAlphabet, 3 + round);
        const int narrow = 1 + round % 5;
        const Image page = draw_bars(code39_bars(data, narrow, 2 * narrow + round % 3 * narrow / 2)).turned(round % 4);
        const Barcodes found = session.scan(page, round % 8 < 4 ? Depth::kBlackAndWhite : Depth::kGrey);
        ASSERT_EQ(typed_values(found), Texts{"CODE39:" + data});
        EXPECT_EQ(found[0].direction, 1 << round % 4) << data;
    }
}

TEST_P(Code39, TestsTheCheckCharacter) {
    session.set("Code39Checksum", 1);
    const Image symbol = draw({.symbology = Symbology::kCode39, .data = "Z-. $/+%9", .option2 = 1});
    EXPECT_EQ(values(session.scan(symbol)), Texts{"Z-. $/+%9"});
    EXPECT_EQ(read_bars(session, code39_bars("ABC1Z")), Texts{});
    EXPECT_EQ(read_bars(session.set("ShowCheckDigit", 1), code39_bars("ABC1Y")), Texts{"ABC1Y"});
}

TEST_P(Code39, ConvertsFullAsciiOnce) {
    session.set("ExtendedCode39", 1);
    const auto read = [&](Symbology symbology, const std::string& data) {
        return typed_values(session.scan(draw({.symbology = symbology, .data = data})));
    };
    EXPECT_EQ(read(Symbology::kCode39Extended, "a{b}@\r"), Texts{"CODE39 EXTENDED:a{b}@\r"});
    EXPECT_EQ(read(Symbology::kCode39Extended, "$A+B"), Texts{"CODE39 EXTENDED:$A+B"});
    EXPECT_EQ(read(Symbology::kCode39, "PLAIN"), Texts{"CODE39:PLAIN"});
    EXPECT_EQ(read(Symbology::kCode39, "10+12"), Texts{"CODE39:10+12"});
}

TEST_P(Code39, ReadsWithoutStartAndStopOnlyOnRequestAndForwards) {
    const Bars framed = code39_bars("4711-B");
    const Bars bare = slice(framed, kRunsPerChar, 6 * kRunsPerChar - 1);
    EXPECT_EQ(read_bars(session, bare), Texts{});
    EXPECT_EQ(read_bars(session, slice(framed, 0, 7 * kRunsPerChar - 1)), Texts{});
    session.load("<Code39NeedStartStop>0</><MaxBarcodesPerPage>0</>");
    EXPECT_EQ(read_bars(session, bare), Texts{"4711-B"});
    EXPECT_EQ(read_bars(session, framed), Texts{"*4711-B*"});
}

TEST_P(Code39, LooksAtWhatStandsBesideTheSymbol) {
    const Bars bars = code39_bars("4711");
    const struct {
        const char* name;
        Bars bars;
        Texts expected;
    } cases[] = {
        {"a speck before the start", Bars{2, 9} + bars, {"4711"}},
        {"a speck after the stop", bars + Bars{4, 2, 40, 2}, {"4711"}},
        {"the blank of a barcode font", bars + slice(code39_bars(" "), kRunsPerChar - 1, kRunsPerChar), {"4711"}},
        {"more bars after the stop", bars + Bars(14, 3), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_bars(session, c.bars), c.expected) << c.name;
}

// By rank alone, these widths make two wide bars and one wide space: the character X.
TEST_P(Code39, ThreeWideSpacesSurviveAPixelOfNoise) {
    Bars bars = code39_bars("12/34", 3, 6);
    const Bars slash = {3, 7, 3, 6, 4, 3, 3, 6, 4};
    std::ranges::copy(slash, bars.begin() + 3 * kRunsPerChar);
    EXPECT_EQ(read_bars(session, bars), Texts{"12/34"});
}

TEST_P(Code39, ReadsCharactersWithASplitBar) {
    session.set("MinSpaceBarWidth", 1);  // or the engine would close the splits on some lines
    const Bars bars = code39_bars("AB1234", 4, 10);
    EXPECT_EQ(read_bars(session, with_element_split(bars, 3 * kRunsPerChar)), Texts{"AB1234"});
    EXPECT_EQ(read_bars(session, with_element_split(bars, 7 * kRunsPerChar + 4) + Bars{60, 2, 9, 2, 9, 2}),
              Texts{"AB1234"})
        << "in the stop character";
}

TEST_P(Code39, JoinsLinesThatEachMissACharacter) {
    const auto blurredAt = [](size_t character) {
        Bars bars = code39_bars("AB1234", 3, 9);
        std::fill_n(bars.begin() + character * kRunsPerChar, kRunsPerChar - 1, 5);
        return draw_bars(bars, 30);
    };
    Image page = blurredAt(2);
    EXPECT_EQ(values(session.scan(page)), Texts{});
    page.paste(blurredAt(5).cropped(0, page.height() / 2, page.width(), page.height() / 2), 0, page.height() / 2);
    EXPECT_EQ(values(session.scan(page)), Texts{"AB1234"});
}

TEST_P(Code39, BiWidthMaxRatioLimitsTheWideElements) {
    EXPECT_EQ(read_bars(session.set("BiWidthMaxRatio", 3), code39_bars("4711", 3, 9)), Texts{"4711"});
    EXPECT_EQ(read_bars(session, code39_bars("4711", 3, 10)), Texts{});
}

TEST(Code39OwnReader, MaxRatioLimitsTheNarrowElements) {
    Session session("<UseOld1DAlgorithms>0</><Code39MaxRatioPcnt>60</>");
    EXPECT_EQ(read_bars(session, code39_bars("47$1", 3, 5)), Texts{"47$1"});
    EXPECT_EQ(read_bars(session, code39_bars("47$1", 4, 6)), Texts{});
}

// These characters have too few pixels for the alternative match.
TEST(Code39OwnReader, ErrorCorrectionRemovesASpeck) {
    Session session("<UseOld1DAlgorithms>0</><MinSpaceBarWidth>1</>");
    const Bars split = with_element_split(code39_bars("AB1234", 2, 5), 3 * kRunsPerChar);
    EXPECT_EQ(read_bars(session, split), Texts{});
    EXPECT_EQ(read_bars(session.set("ErrorCorrection", 1), split), Texts{"AB1234"});
}

}  // namespace
}  // namespace vemrak::test
