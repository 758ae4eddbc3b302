#include "readers/linear/generic1d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <span>

#include "engine/state.h"
#include "readers/linear/code128_values.h"
#include "readers/linear/code93.h"

namespace vemrak::test {
namespace {

constexpr PatternIndex kCode128Index = index_patterns(kCode128Patterns);
constexpr PatternIndex kCode93Index = index_patterns(kCode93Patterns);

// A table of patterns of 6 elements, with what the matcher needs of its symbology.
struct Table {
    const char* name;
    std::span<const Pattern> patterns;
    const PatternIndex* index;
    GenericSymbology symbology;
};

const Table kTables[] = {
    {.name = "CODE128",
     .patterns = kCode128Patterns,
     .index = &kCode128Index,
     .symbology = {.elementsPerChar = kCode128Elements,
                   .runsPerChar = kCode128Elements,
                   .modulesPerChar = kCode128Modules}},
    {.name = "CODE93",
     .patterns = kCode93Patterns,
     .index = &kCode93Index,
     .symbology = {.elementsPerChar = kCode93Elements,
                   .runsPerChar = kCode93Elements,
                   .modulesPerChar = kCode93Modules}},
};
constexpr int kElements = 6;
static_assert(kCode128Elements == kElements && kCode93Elements == kElements);

// A character near a pattern of the table at a few pixels a module, with its widths off by up to two pixels; now and
// then runs at random.
std::array<Run, kElements + kRunSlack> random_character(std::mt19937& random, std::span<const Pattern> patterns) {
    std::array<Run, kElements + kRunSlack> runs{};
    const Pattern& model = patterns[random() % patterns.size()];
    const int unit = 2 + static_cast<int>(random() % 5);
    const bool noise = random() % 8 == 0;
    for (int k = 0; k < kElements; ++k) {
        const int width =
            noise ? 1 + static_cast<int>(random() % 20) : model.modules[k] * unit + static_cast<int>(random() % 5) - 2;
        runs[k] = static_cast<Run>(std::max(width, 1));
    }
    return runs;
}

// The characters read before, as the matcher keeps them.
void random_history(std::mt19937& random, GenericBarInfo& info, int pitch) {
    info.charsRead = random() % 2 == 0 ? 0 : 3;
    info.match = {};
    info.match.hasPrevious = random() % 4 != 0;
    info.match.prevPitch = std::max(1, pitch + static_cast<int>(random() % 11) - 5);
    info.match.prevLastWidth = 1 + static_cast<int>(random() % 12);
    info.match.prevLastModules = 1 + static_cast<int>(random() % 4);
    info.match.prevBalance = static_cast<int>(random() % 61) - 30;
    info.match.tieCounter = static_cast<int>(random() % 3);
    info.widthOffset = static_cast<int>(random() % 3) - 1;
}

// A resynchronisation passes over the lines where generic1d_may_read_as rules out the characters that it looks for, and
// Code 93 over the candidates whose first character it rules out as the start, so it must allow every value and every
// alternative that the matcher gives, whatever was read before and at every width offset; and to be worth asking, it
// rules most others out.
TEST(GenericMatcher, MayReadAsAllowsWhatTheMatcherReads) {
    const std::unique_ptr<BarcodeState> state = _vk_create_barcode_state();
    for (const Table& table : kTables) {
        std::mt19937 random(128);
        int read = 0, ruledOut = 0;
        for (int round = 0; round < 20000; ++round) {
            auto runs = random_character(random, table.patterns);
            GenericBarInfo info;
            generic1d_init(*state, info, table.symbology, table.name);
            info.patternTable = table.patterns;
            info.patternIndex = table.index;
            info.runs = runs.data();
            info.nRuns = kElements;
            random_history(random, info, sum_runs(runs.data(), kElements));

            const int value = generic1d_char_check(*state, info, 0);
            for (const int taken : {value, info.altChar}) {
                if (taken < 0) continue;
                ++read;
                ASSERT_TRUE(generic1d_may_read_as(info, runs.data(), taken))
                    << table.name << ", round " << round << ", value " << taken;
            }
            const int other = static_cast<int>(random() % table.patterns.size());
            if (other != value && other != info.altChar && !generic1d_may_read_as(info, runs.data(), other)) ++ruledOut;
        }
        EXPECT_GT(read, 10000) << table.name;
        EXPECT_GT(ruledOut, 15000) << table.name;
    }
}

}  // namespace
}  // namespace vemrak::test
