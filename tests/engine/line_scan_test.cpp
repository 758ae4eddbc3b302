/*
 * Checks the engine's block-wise walks over the widths of bars and spaces against plain loops that
 * take one run at a time. random_line makes the input, the loops give the expected answer, and the
 * tests compare the two from every possible start in a line. Spaces have even indices and bars odd
 * ones, which sets the starts and steps of the loops. The seeds are fixed, so a failure comes back
 * on the next run.
 */
#include "engine/line_scan.h"
#include "platform/run_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vemrak::test {
namespace {

// The walks run by run, as the blocks of eight must match them.
int next_wide_space_run_by_run(const Run* runs, int space, int end, int quietWidth, int& position) {
    // Moves by at least one pair, even from a space that is itself wide, so a caller can go on
    // from its last hit. It stops at a wide space or just after a wide bar. With runs 3, 2, 10, 4
    // and a quiet width of 7, it goes from 0 to 2 and adds 3 + 2 = 5 to position.
    do {
        position += runs[space] + runs[space + 1];
        space += 2;
    } while (space < end && runs[space] < quietWidth && runs[space - 1] < quietWidth);
    return space;
}

int count_symbol_runs_run_by_run(const Run* runs, int available, int quietWidth) {
    // A narrow first bar does not lower the limit below the quiet width: a first run of 1 with a
    // quiet width of 13 gives 13, a first run of 2 gives 14.
    const int limit = std::max(7 * runs[0], quietWidth);
    int widest = runs[0], narrowest = runs[0], count = 1;
    for (; count < available; ++count) {
        const int run = runs[count];
        // Only spaces from the 21st run after the first bar are held to the scale of the runs
        // before them. With a widest of 5, a space of 11 ends the symbol and 10 does not; with a
        // narrowest of 6, a space of 1 ends it, as 3 * 1 + 3 = 6.
        const bool isOutOfScale = count > 20 && count % 2 == 1 && (run > 2 * widest || 3 * run + 3 <= narrowest);
        if (run > limit || isOutOfScale) break;
        widest = std::max(widest, run);
        narrowest = std::min(narrowest, run);
    }
    return count;
}

// Lines of every short length, of narrow elements with now and then one far out of scale, the widest that a run can be,
// or one on either side of the sign bit; the slack after them holds junk that no walk may take for runs.
struct RandomLine {
    std::vector<Run> runs;
    int length;
};

RandomLine random_line(std::mt19937& random, int length) {
    constexpr Run kOddWidths[] = {0, 1, 40, 200, 32767, 32768, 65535};
    std::uniform_int_distribution<int> narrow(1, 12), pick(0, 9), odd(0, std::size(kOddWidths) - 1);
    RandomLine line{.runs = std::vector<Run>(length + kRunSlack), .length = length};
    // About one run in ten is an odd width.
    for (Run& run : line.runs) run = static_cast<Run>(pick(random) == 0 ? kOddWidths[odd(random)] : narrow(random));
    return line;
}

TEST(LineScan, BlocksOfEightMatchTheWalkRunByRun) {
    std::mt19937 random(20240611);
    for (int length = 2; length <= 70; length += 2) {
        for (int repeat = 0; repeat < 300; ++repeat) {
            const RandomLine line = random_line(random, length);
            for (const int quietWidth : {1, 7, 13, 40, 32768, 65535}) {
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", repeat " << repeat << ", quiet " << quietWidth);
                for (int space = 0; space < length; space += 2) {
                    int position = 0, expectedPosition = 0;
                    ASSERT_EQ(next_wide_space(line.runs.data(), space, length, quietWidth, position),
                              next_wide_space_run_by_run(line.runs.data(), space, length, quietWidth, expectedPosition))
                        << "from space " << space;
                    ASSERT_EQ(position, expectedPosition) << "from space " << space;
                }
                // A symbol starts at a bar, so only the runs from there to the end of the line are
                // available to it.
                for (int first = 1; first < length; first += 2) {
                    const vemrak::Run* runs = line.runs.data() + first;
                    const int count = count_symbol_runs_run_by_run(runs, length - first, quietWidth);
                    ASSERT_EQ(count_symbol_runs(runs, length - first, quietWidth), count) << "from run " << first;
                    // The count is at least 1, so the answer for 0 and for 1 must be false.
                    for (int fewest = 0; fewest <= kMostRunsAskedFewer; ++fewest) {
                        ASSERT_EQ(has_fewer_symbol_runs(runs, length - first, quietWidth, fewest), count < fewest)
                            << "from run " << first << ", fewer than " << fewest;
                    }
                }
            }
        }
    }
}

TEST(LineScan, RangeOfRunsInOverlappingBlocksMatchesMinMax) {
    std::mt19937 random(7);
    for (int length = 8; length <= 40; ++length) {
        const RandomLine line = random_line(random, length);
        // The slack is left out here, so a block that reached into its junk could give a different
        // range.
        const auto [narrowest, widest] = std::minmax_element(line.runs.begin(), line.runs.begin() + length);
        const platform::RunRange range = platform::range_of_runs(line.runs.data(), length);
        EXPECT_EQ(range.narrowest, *narrowest) << length;
        EXPECT_EQ(range.widest, *widest) << length;
    }
}

}  // namespace
}  // namespace vemrak::test
