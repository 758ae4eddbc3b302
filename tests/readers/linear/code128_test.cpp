#include <gtest/gtest.h>

#include <sstream>

#include "readers/linear/code128_values.h"
#include "tests/readers/linear/bars.h"
#include "tests/support/files.h"

namespace vemrak::test {
namespace {

constexpr int kModulePixels = 3;

// The characters of `values` and a final bar, valid or not.
Bars bars_of_values(const std::vector<int>& values, int modulePixels = kModulePixels) {
    Bars bars;
    for (const int value : values) {
        for (int k = 0; k < kCode128Elements; ++k) bars.push_back(kCode128Patterns[value].modules[k] * modulePixels);
    }
    return bars + Bars{kCode128FinalBarModules * modulePixels};
}

Bars bars_with_check(std::vector<int> values, int modulePixels = kModulePixels) {
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += values[i] * static_cast<int>(i);
    values.insert(values.end(), {sum % 103, kCode128Stop});
    return bars_of_values(values, modulePixels);
}

struct Reader {
    const char* name;
    const char* settings;
};

class Code128 : public testing::TestWithParam<Reader> {
protected:
    Session session{GetParam().settings};
};

INSTANTIATE_TEST_SUITE_P(Readers, Code128,
                         testing::Values(Reader{"Generic", "<UseOld1DAlgorithms>1</>"},
                                         Reader{"Edges", "<UseOld1DAlgorithms>0</>"},
                                         Reader{"Ratios", "<UseOldCode128Algorithm>1</>"}),
                         [](const auto& test) { return test.param.name; });

TEST_P(Code128, ReadsRandomSymbolsInEveryDirection) {
    std::mt19937 random(128);
    for (int round = 0; round < 24; ++round) {
        const std::string data = random_text(random, round % 3 == 0 ? "0123456789" : printable_ascii(), 4 + round);
        const Image page = draw({.data = data, .modulePixels = 1 + round % 5, .quietModules = 30}).turned(round % 4);
        const Barcodes found = session.scan(page, round % 8 < 4 ? Depth::kBlackAndWhite : Depth::kGrey);
        ASSERT_EQ(typed_values(found), Texts{"CODE128:" + data});
        EXPECT_EQ(found[0].direction, 1 << round % 4) << data;
    }
}

TEST_P(Code128, TurnsValuesIntoText) {
    std::string digitPairs;
    for (int pair = 0; pair < 100; ++pair) digitPairs += std::to_string(100 + pair).substr(1);
    const struct {
        const char* name;
        Image page;
        std::string expected;
    } cases[] = {
        {"first half of Code Set C", draw({.data = digitPairs.substr(0, 100)}), "CODE128:" + digitPairs.substr(0, 100)},
        {"second half of Code Set C", draw({.data = digitPairs.substr(100)}), "CODE128:" + digitPairs.substr(100)},
        {"changes of code set", draw({.data = "ab123456\t\tX7890cd"}), "CODE128:ab123456  X7890cd"},
        {"Shift takes one character from B", draw({.data = "\tA\tb\tC\t"}), "CODE128: A b C "},
        {"Shift takes one character from A", draw({.data = "ab\tcd"}), "CODE128:ab cd"},
        {"DEL is a space", draw({.data = "ab\x7Fxy"}), "CODE128:ab xy"},
        {"FNC4", draw({.data = "caf\xE9s"}), "CODE128:caf\x04is"},
        {"FNC3", draw({.data = "reset", .readerInitialisation = true}), "CODE128:\x03reset"},
        {"only the leading FNC1 is dropped",
         draw({.symbology = Symbology::kGs1_128, .data = "[10]1234[21]X9", .input = Input::kGs1}),
         "GS1-128:101234\x01"
         "21X9"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_values(session.scan(c.page)), Texts{c.expected}) << c.name;
}

// Encoders do not write these, but a Shift makes only its next value a character of the other code set, whatever that
// value would mean in this one.
TEST_P(Code128, TakesTheValueAfterAShiftFromTheOtherCodeSet) {
    constexpr int kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101;
    const struct {
        const char* name;
        std::vector<int> values;
        const char* expected;
    } cases[] = {
        {"FNC4 of Code Set B", {kCode128StartA, 34, 35, kShift, kCodeB, 65, 36}, "BC\x04 D"},
        {"FNC4 of Code Set A", {kCode128StartB, 34, 35, kShift, kCodeA, 88, 36}, "BC\x04xD"},
        {"Code C is a space in Code Set B", {kCode128StartA, 34, 35, kShift, kCodeC, 12, 34}, "BC ,B"},
        {"Shift is a space in Code Set B", {kCode128StartA, 34, 35, kShift, kShift, 65, 36}, "BC  D"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_bars(session, bars_with_check(c.values)), Texts{c.expected}) << c.name;
}

TEST_P(Code128, OnlyTheDebugModeAcceptsAWrongCheckValue) {
    const Bars wrong = bars_of_values({kCode128StartB, 35, 79, 68, 69, 57, kCode128Stop});
    EXPECT_EQ(read_bars(session, wrong), Texts{});
    EXPECT_EQ(read_bars(session.set("Code128DebugMode", 1), wrong), Texts{"Code"});
    EXPECT_EQ(read_bars(session.set("Code128DebugMode", 2), wrong), Texts{"104,35,79,68,69,57(56),106"});
}

TEST_P(Code128, NeedsItsStopAndAQuietZone) {
    const Bars bars = bars_of({.data = "Ledger-42"});
    EXPECT_EQ(read_bars(session, slice(bars, 0, bars.size() - 8)), Texts{});
    EXPECT_EQ(read_bars(session, bars + Bars(8, kModulePixels)), Texts{});
    // Where the stop should be, elements that no character has: a read broken off inside a longer symbol.
    EXPECT_EQ(read_bars(session, slice(bars, 0, bars.size() - 7) + Bars(5, kModulePixels)), Texts{});
}

// A bar as wide as a quiet zone before a narrow space is the edge of a label or a black frame, and a margin, only where
// it is far wider than the elements after the space. Where it is not, it is a few dark modules of a pattern, such as a
// matrix symbol, whose runs can hold a start, characters and a stop that check.
TEST_P(Code128, TakesAWideBarBeforeANarrowSpaceForAMarginOnlyWhenFarWiderThanTheElements) {
    const Bars bars = bars_of({.data = "Ledger-42"});  // elements of up to 4 modules, 12 pixels
    const Bars texture{6, 6, 6, 6};
    EXPECT_EQ(read_bars(session, texture + Bars{21, 12} + bars), Texts{});
    EXPECT_EQ(read_bars(session, texture + Bars{150, 12} + bars), Texts{"Ledger-42"});
}

TEST_P(Code128, ToleratesPrintingFaults) {
    const Bars bars = bars_of({.data = "Ledger-42", .modulePixels = 4});
    const struct {
        const char* name;
        Bars bars;
    } cases[] = {
        {"ink spread", with_ink_spread(bars, 1)},
        {"ink starved", with_ink_spread(bars, -1)},
        {"a speck before the start", Bars{2, 9} + bars},
        {"a speck after the stop", bars + Bars{9, 2, 50, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_bars(session, c.bars), Texts{"Ledger-42"}) << c.name;
}

TEST_P(Code128, ReadsACharacterWithAnEdgeHalfAModuleOff) {
    const Bars bars = bars_of({.data = "Ledger-42", .modulePixels = 4});
    for (size_t edge = 6; edge < 30; ++edge) {
        if (edge % 6 == 5) continue;
        EXPECT_EQ(read_bars(session, with_edge_moved(bars, edge, 2)), Texts{"Ledger-42"}) << "edge " << edge;
    }
}

// Of the two spoilt characters, one is right as read and the other only in its alternative.
TEST(Code128Alternatives, AreMixedWithTheValuesRead) {
    const Bars bars = bars_of({.data = "Ledger-42"});
    Session generic, own("<UseOld1DAlgorithms>0</>");
    EXPECT_EQ(read_bars(generic, with_edge_moved(with_edge_moved(bars, 9, -2), 33, 2)), Texts{"Ledger-42"});
    EXPECT_EQ(read_bars(own, with_edge_moved(with_edge_moved(bars, 23, 2), 30, -2)), Texts{"Ledger-42"});
}

// The trace shows the value of the characters read so far after each of them, with the check that they would have.
TEST(Code128Trace, ShowsTheCheckWithEachPartialValue) {
    const TemporaryFolder folder;
    Session session("<MaxThreads>1</>");
    mtSetDebugTraceFile(session.handle(), folder.file("trace.txt").c_str());
    EXPECT_EQ(read_bars(session, bars_of({.data = "Ledger-42"})), Texts{"Ledger-42"});
    mtSetDebugTraceFile(session.handle(), "");

    std::istringstream trace(read_file(folder.file("trace.txt")));
    std::string line, previous;
    int partialValues = 0;
    while (std::getline(trace, line)) {
        if (line.starts_with("Decodes to: ")) {
            ++partialValues;
            EXPECT_TRUE(previous.starts_with("Check Total is ")) << line << " follows " << previous;
        }
        previous = line;
    }
    EXPECT_GT(partialValues, 0);
}

// Without a trace, the reader leaves out the reads that it can tell would fail, such as those at the other widths of
// bars and spaces; a trace shows them all. Symbols spoilt by ink spread, between runs of any width, read alike.
TEST(Code128Trace, ChangesNoResult) {
    const TemporaryFolder folder;
    Session plain("<MaxThreads>1</>"), traced("<MaxThreads>1</>");
    mtSetDebugTraceFile(traced.handle(), folder.file("trace.txt").c_str());
    std::mt19937 random(1280);
    const auto noise = [&random] {
        Bars bars(41);  // from a bar to a bar
        for (int& width : bars) width = 1 + static_cast<int>(random() % 12);
        return bars;
    };
    int found = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string data = random_text(random, printable_ascii(), 3 + round % 7);
        Bars symbol = with_ink_spread(bars_of({.data = data, .modulePixels = 2 + round % 3}), round % 3 - 1);
        if (round % 4 == 3) symbol = with_edge_moved(symbol, 6 + random() % 12, 1);
        const Bars bars = noise() + Bars{40} + symbol + Bars{40} + noise();
        const Texts read = read_bars(plain, bars);
        ASSERT_EQ(read, read_bars(traced, bars)) << data << ", round " << round;
        found += static_cast<int>(read.size());
    }
    mtSetDebugTraceFile(traced.handle(), "");
    EXPECT_GT(found, 30);
}

// Read against its direction, the start character and the next pass for Code 39's start and two characters, a value
// too short to be reported. Code 39 is tried first.
TEST(Code128Ratios, IsNotKeptFromItsSymbolByAValueThatWasRefused) {
    const std::string data =
        "110d0519329k{l]H\x04[4\x03"
        "7\x17"
        "01744175068118";
    const Image page = draw({.data = data, .modulePixels = 4}).turned(3);
    EXPECT_EQ(values(Session("<UseOldCode128Algorithm>1</>").scan(page, Depth::kBlackAndWhite)),
              Texts{"110d0519329k{l]H [4 7 01744175068118"});
}

TEST_P(Code128, RefusesSymbolsBeyondItsLimits) {
    const auto sevens = [](size_t pairs) {
        std::vector<int> values(1 + pairs, 77);
        values[0] = kCode128StartC;
        return bars_with_check(values, 1);
    };
    EXPECT_EQ(read_bars(session, sevens(500)), Texts{std::string(1000, '7')});
    EXPECT_EQ(read_bars(session, sevens(512)), Texts{});
    EXPECT_EQ(read_bars(session, sevens(1100)), Texts{});
}

TEST(ShortCode128, ReadsTwoOrThreeCharacters) {
    const struct {
        const char* name;
        std::vector<int> values;
        Texts expected;
    } cases[] = {
        {"one digit pair", {47, 47}, {"SHORTCODE128:47"}},
        {"two digit pairs", {12, 34, 80}, {"SHORTCODE128:1234"}},
        {"wrong check value", {12, 34, 81}, {}},
        {"three digit pairs", {12, 34, 5, 95}, {}},
    };
    for (const int generic : {1, 0}) {
        Session session("<ReadShortCode128>1</>");
        session.set("UseOld1DAlgorithms", generic);
        for (const auto& c : cases) {
            const Image symbol = draw_bars(bars_of_values(c.values));
            EXPECT_EQ(typed_values(session.scan(symbol)), c.expected) << c.name << ", generic " << generic;
            EXPECT_EQ(typed_values(session.scan(symbol.turned(2))), c.expected) << c.name << ", generic " << generic;
        }
        session.set("ShortCode128MinLength", 3);
        EXPECT_EQ(read_bars(session, bars_of_values(cases[0].values)), Texts{}) << "generic " << generic;
        EXPECT_EQ(read_bars(session, bars_of_values(cases[1].values)), Texts{"1234"}) << "generic " << generic;
    }
}

}  // namespace
}  // namespace vemrak::test
