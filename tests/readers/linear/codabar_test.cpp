#include "readers/linear/codabar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "readers/linear/bar_info.h"

namespace vemrak::test {
namespace {

constexpr int kElements = 7;
using Widths = std::array<vemrak::Run, kElements>;  // a gtest fixture has a member named Run

// Both tests only compare widths, so seven runs of the widths 1 to 7 take every order that seven runs can have, ties
// included. The quick test must find a start exactly where the ranking does.
TEST(CodabarStart, TheQuickTestAgreesWithTheRankingInEveryOrderOfWidths) {
    Widths runs{};
    int starts = 0;
    for (int code = 0; code < 823543; ++code) {  // 7 to the power of 7
        for (int element = 0, rest = code; element < kElements; ++element, rest /= 7) {
            runs[element] = static_cast<vemrak::Run>(1 + rest % 7);
        }
        const bool ranked = codabar_start_char(runs.data()) != kNoChar;
        ASSERT_EQ(may_be_codabar_start(runs.data()), ranked) << testing::PrintToString(runs);
        starts += ranked;
    }
    EXPECT_GT(starts, 1000);
}

TEST(CodabarStart, FindsEachStartCharacter) {
    const struct {
        Widths runs;
        char start;
    } cases[] = {
        {.runs = {2, 2, 5, 5, 2, 5, 2}, .start = 'a'},          // the second bar wide
        {.runs = {2, 5, 2, 5, 2, 2, 5}, .start = 'b'},          // the first two spaces wide
        {.runs = {2, 2, 2, 5, 2, 5, 5}, .start = 'c'},          // the last bar wide
        {.runs = {2, 2, 2, 5, 5, 5, 2}, .start = 'd'},          // the third bar wide
        {.runs = {5, 2, 2, 5, 2, 5, 2}, .start = kNoChar},      // the first bar wide
        {.runs = {2, 2, 5, 5, 5, 5, 2}, .start = kNoChar},      // two bars as wide
        {.runs = {2, 5, 5, 5, 2, 5, 2}, .start = kNoChar},      // three spaces as wide
        {.runs = {2, 2, 5, 2, 2, 5, 2}, .start = kNoChar},      // the second space narrow
        {.runs = {6, 6, 7, 18, 6, 18, 6}, .start = kNoChar},    // the wide bar hardly wider, as in letters
        {.runs = {6, 13, 18, 14, 6, 14, 6}, .start = kNoChar},  // the wide spaces hardly wider
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codabar_start_char(c.runs.data()), c.start) << testing::PrintToString(c.runs);
        EXPECT_EQ(may_be_codabar_start(c.runs.data()), c.start != kNoChar) << testing::PrintToString(c.runs);
    }
}

}  // namespace
}  // namespace vemrak::test
