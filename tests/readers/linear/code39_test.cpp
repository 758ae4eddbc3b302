#include "readers/linear/code39.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/state.h"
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

// What the start search of code39_read came to: the generic reader goes on to read characters once it has a start.
struct StartSearch {
    bool found = false;
    uint32_t retestMask = 0;
    bool operator==(const StartSearch&) const = default;
};

class Code39StartSearch : public testing::Test {
protected:
    static constexpr int kQuietWidth = 12;

    Code39StartSearch() {
        for (BarcodeState* state : {traced.get(), quick.get()}) state->settings->SkewedLinear = 0;
        replace_trace_stream(traced->trace, std::tmpfile());
    }

    // A line of a quiet zone, `widths` from run 1 on, and narrow runs to make the candidate long enough.
    void set_line(const Bars& widths) {
        line.assign(1, 60);
        line.insert(line.end(), widths.begin(), widths.end());
        line.resize(widths.size() + 2 * kCode39MinSymbolRuns, 3);
        const auto count = static_cast<int32_t>(line.size());
        line.resize(line.size() + kRunSlack, 60);  // before the candidate points into it
        candidate = {
            .runs = line.data(), .index = 1, .nRuns = count, .quietWidth = kQuietWidth, .symbolRuns = count - 1};
    }

    void set_up_pass(BarcodeState& state, bool retest, int needStartStop) {
        state.pass.retestMask = 0;
        state.pass.runningRetest = retest;
        state.settings->Code39NeedStartStop = static_cast<int16_t>(needStartStop);
    }

    StartSearch traced_search(bool retest, int needStartStop) {
        set_up_pass(*traced, retest, needStartStop);
        std::FILE* trace = traced->trace.stream;
        std::rewind(trace);  // what stands after this read's lines is left from earlier ones
        code39_read(*traced, candidate);
        std::fflush(trace);
        const long length = std::ftell(trace);
        std::string text(static_cast<size_t>(length), '\0');
        std::rewind(trace);
        text.resize(std::fread(text.data(), 1, text.size(), trace));
        const bool read =
            text.find("generic1d_read_func") != std::string::npos || text.find("End of scan line") != std::string::npos;
        return {.found = read, .retestMask = traced->pass.retestMask};
    }

    StartSearch quick_search(bool retest, int needStartStop) {
        set_up_pass(*quick, retest, needStartStop);
        const bool found = code39_may_find_start(*quick, candidate);
        return {.found = found, .retestMask = quick->pass.retestMask};
    }

    std::unique_ptr<BarcodeState> traced = _vk_create_barcode_state(), quick = _vk_create_barcode_state();
    std::vector<vemrak::Run> line;
    Candidate candidate;
};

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

// The quick test must come to what the generic reader's search does, which a trace shows; with the retests that it asks
// for, as the dispatcher acts on them. The widths are those of a start character, of specks and of ties, and put
// together at random.
TEST_F(Code39StartSearch, TheQuickTestComesToWhatTheReaderFinds) {
    const Bars start = {3, 8, 3, 3, 8, 3, 8, 3, 3};
    std::vector<Bars> cases = {
        start,
        Bars{1, 2} + start,                             // a speck before the start
        Bars{1, kQuietWidth} + start,                   // ... that stands in a quiet zone of its own
        Bars{1, 2, 1, 2} + start,                       // two specks
        Bars{1, 2, 3, 2} + start,                       // a speck and a bar with the start's shape before it
        Bars{1, 16, 1, 1, 16, 1, 16, 1, 1, 2} + start,  // the start's shape, too wide for its narrow elements
        Bars{1, 15, 1, 1, 15, 1, 15, 1, 1},             // just as wide as BiWidthMaxRatio lets it be
        Bars(9, 5),                                     // every element as wide
        {3, 12, 3, 3, 8, 3, 8, 3, 3},                   // uneven wide elements
        {3, 8, 3, 3, 8, 3, 8, 3, 8},                    // the last bar as wide as the others
        {7, 8, 3, 3, 8, 3, 8, 3, 3},                    // the first bar nearly as wide
        {1, 2, 3, 8, 7, 3, 8, 7, 8, 3, 3},              // a speck, and a start whose narrow spaces are wide
    };
    std::mt19937 random(39);
    constexpr int kWidths[] = {1, 2, 3, 4, 8, 9, 15, 16};
    for (int round = 0; round < 4000; ++round) {
        Bars widths(13);
        for (int& width : widths) width = kWidths[random() % std::size(kWidths)];
        cases.push_back(widths);
    }
    int found = 0, retests = 0;
    for (const Bars& widths : cases) {
        set_line(widths);
        for (const bool retest : {false, true}) {
            for (const int needStartStop : {1, 0}) {
                const StartSearch expected = traced_search(retest, needStartStop);
                ASSERT_EQ(quick_search(retest, needStartStop), expected)
                    << testing::PrintToString(widths) << (retest ? ", retest" : "") << ", " << needStartStop;
                found += expected.found;
                retests += expected.retestMask != 0;
            }
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(retests, 10);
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
