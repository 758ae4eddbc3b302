/*
 * Code 93 is tested here in two ways: as pages that are drawn, turned and scanned, and as lists of
 * runs that go to read_bars. The run lists can be cut and joined, so the later tests build symbols
 * with wrong check characters, without data or with a shifted edge from correctly encoded ones.
 */
#include <gtest/gtest.h>

#include "tests/readers/linear/bars.h"

namespace vemrak::test {
namespace {

constexpr size_t kRunsPerChar = 6;

class Code93 : public testing::Test {
protected:
    Session session{"<ReadCode93>1</>"};
};

TEST_F(Code93, ReadsRandomSymbolsInEveryDirection) {
    std::mt19937 random(93);
    for (int round = 0; round < 24; ++round) {
        const std::string data = random_text(random, printable_ascii(), 4 + round);
        const Image page =
            draw({.symbology = Symbology::kCode93, .data = data, .modulePixels = 1 + round % 5, .quietModules = 30});
        // The turn changes with each round and the depth after every four, so the 24 rounds meet
        // each pair of the two three times.
        const Barcodes found =
            session.scan(page.turned(round % 4), round % 8 < 4 ? Depth::kBlackAndWhite : Depth::kGrey);
        ASSERT_EQ(typed_values(found), Texts{"CODE93:" + data});
        EXPECT_EQ(found[0].direction, 1 << round % 4) << data;
    }
}

TEST_F(Code93, ReadsControlCharactersButNotNulAndDel) {
    // The length is given because the data hold a NUL, at which a plain literal would end.
    const std::string data("\x01\x1A\x1B\x1F\0\x7F", 6);
    EXPECT_EQ(read_bars(session, bars_of({.symbology = Symbology::kCode93, .data = data})),
              Texts{"\x01\x1A\x1B\x1F\xB1\xB1"});
}

TEST_F(Code93, TestsBothCheckCharacters) {
    // With the check characters of 1001, only K is wrong for 0005 and only C for 0012.
    const auto message = [](const char* data) { return bars_of({.symbology = Symbology::kCode93, .data = data}); };
    const Bars checked = message("1001");
    // The symbol has eight characters: start, four data, C, K and stop. Its first 30 runs are
    // start and data; these 19 are both checks, the stop and its closing bar.
    const Bars checksAndStop = slice(checked, 5 * kRunsPerChar, 3 * kRunsPerChar + 1);
    for (const char* other : {"0005", "0012"}) {
        EXPECT_EQ(read_bars(session, slice(message(other), 0, 5 * kRunsPerChar) + checksAndStop), Texts{}) << other;
    }
    EXPECT_EQ(read_bars(session, slice(checked, 0, kRunsPerChar) + slice(checksAndStop, 2 * kRunsPerChar, 7) +
                                     Bars{40} + Bars(9, 3)),
              Texts{})
        << "a start and a stop alone";
}

TEST_F(Code93, ReadsACharacterWithAnEdgeHalfAModuleOff) {
    const Bars bars = bars_of({.symbology = Symbology::kCode93, .data = "TEST93", .modulePixels = 4});
    for (size_t edge = 6; edge < 11; ++edge) {
        EXPECT_EQ(read_bars(session, with_edge_moved(bars, edge, 2)), Texts{"TEST93"}) << "edge " << edge;
    }
}

}  // namespace
}  // namespace vemrak::test
