#include "readers/linear/generic1d_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "readers/linear/code128_values.h"
#include "readers/linear/code39_common.h"

namespace vemrak::test {
namespace {

// The patterns in the order that for_each_pattern gives them.
std::vector<int> members(PatternSet set) {
    std::vector<int> patterns;
    for_each_pattern(set, [&](int p) {
        patterns.push_back(p);
        return false;
    });
    return patterns;
}

// Within each bound, the set leaves in every pattern whose inner edges score within it, and none that misses an edge
// by three modules; with five inner edges or fewer, it holds exactly those that score within.
TEST(PatternIndex, LeavesInThePatternsThatMayScoreWithin) {
    const struct {
        const char* name;
        std::span<const Pattern> table;
        int elements;
    } cases[] = {
        {"Code 128", kCode128Patterns, kCode128Elements},
        {"Code 128 start", kCode128StartPatterns, kCode128Elements},
        {"Code 39, nine elements", kCode39Patterns, 9},
    };
    std::mt19937 random(1);
    for (const auto& c : cases) {
        const PatternIndex index = index_patterns(c.table);
        for (int round = 0; round < 3000; ++round) {
            // Edges near a pattern of the table, mostly, so that the sets are seldom empty.
            const Pattern& model = c.table[random() % c.table.size()];
            std::array<int, kMaxElements> edges{};
            for (int k = 1; k < c.elements; ++k) {
                edges[k] = std::clamp<int>(model.edges[k] + static_cast<int>(random() % 7) - 3, 0, kMaxIndexedEdge);
            }
            const NearPatterns near = patterns_near(&index, c.table, edges.data(), c.elements);
            for (int bound = 0; bound <= kMaxEdgeError; ++bound) {
                const std::vector<int> within = members(scoring_within(near, bound));
                if (bound == kMaxEdgeError) {
                    ASSERT_EQ(within, members(near.near)) << c.name;
                }
                for (int p = 0; p < std::ssize(c.table); ++p) {
                    int error = 0, worstMiss = 0;
                    for (int k = 1; k < c.elements; ++k) {
                        const int miss = std::abs(c.table[p].edges[k] - edges[k]);
                        error += miss * miss;
                        worstMiss = std::max(worstMiss, miss);
                    }
                    const bool mayScore = error <= bound;
                    const bool mustBeOut = worstMiss > 2 || (c.elements <= 6 && !mayScore);
                    if (mayScore || mustBeOut) {
                        ASSERT_EQ(std::ranges::binary_search(within, p), mayScore)
                            << c.name << ", pattern " << p << ", bound " << bound;
                    }
                }
            }
        }
    }
}

TEST(PatternIndex, OfAnotherTableLeavesEveryPattern) {
    constexpr PatternIndex kStartIndex = index_patterns(kCode128StartPatterns);
    const std::array<int, kMaxElements> edges{0, 14, 14, 14, 14, 14};
    const std::vector<int> all = members(first_patterns(std::ssize(kCode128Patterns)));
    ASSERT_EQ(all.size(), std::size(kCode128Patterns));
    for (const int bound : {0, kMaxEdgeError}) {
        const NearPatterns ofOther = patterns_near(&kStartIndex, kCode128Patterns, edges.data(), kCode128Elements);
        EXPECT_EQ(members(scoring_within(ofOther, bound)), all);
        const NearPatterns ofNone = patterns_near(nullptr, kCode128Patterns, edges.data(), kCode128Elements);
        EXPECT_EQ(members(scoring_within(ofNone, bound)), all);
    }
    EXPECT_TRUE(
        members(patterns_near(&kStartIndex, kCode128StartPatterns, edges.data(), kCode128Elements).near).empty());
}

// The matcher tests the balance once for each count of space modules only where that count tells the bar modules.
TEST(PatternIndex, CountsSpaceModulesOnlyWhereAllPatternsSpanAlike) {
    constexpr Pattern kMixed[] = {Pattern(211), Pattern(2111)};
    const struct {
        const char* name;
        std::span<const Pattern> table;
        int modules;
        uint32_t spaceCounts;
    } cases[] = {
        {"Code 128, bars of even modules", kCode128Patterns, 11, 1u << 3 | 1u << 5 | 1u << 7},
        {"Code 128 start", kCode128StartPatterns, 11, 1u << 5 | 1u << 7},
        {"spans of 4 and 5", kMixed, 0, 0},
    };
    for (const auto& c : cases) {
        const PatternIndex index = index_patterns(c.table);
        EXPECT_EQ(index.modules, c.modules) << c.name;
        EXPECT_EQ(index.spaceCounts, c.spaceCounts) << c.name;
    }
}

}  // namespace
}  // namespace vemrak::test
