// Which patterns of a table are worth scoring against a character's measured edges. The matcher accepts a squared
// error of the inner edges of at most kMaxEdgeError modules², so most patterns are out of the running before they are
// scored: the index keeps, for every inner edge and every width measured there, the sets of patterns that meet it
// exactly, within one module and within two, and the matcher scores only the patterns that these sets leave in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "readers/linear/pattern.h"

namespace vemrak {

constexpr int kMaxIndexedEdge = 14;       // modules; a wider measured edge is no part of any character
constexpr int kMaxIndexedPatterns = 128;  // the most patterns that a table of the generic reader holds
constexpr int kMaxEdgeError = 5;

// Which patterns can score within kMaxEdgeError: none that misses an edge by three modules, none that misses two
// edges by two, and none that misses one by two and two more by one. With five inner edges or fewer, exactly those that
// score within it are left.
static_assert(3 * 3 > kMaxEdgeError && 2 * 2 + 2 * 2 > kMaxEdgeError && 2 * 2 + 1 + 1 > kMaxEdgeError);

// Bit p of word p / 64 stands for pattern p.
using PatternSet = std::array<uint64_t, kMaxIndexedPatterns / 64>;

constexpr PatternSet first_patterns(int count) {
    PatternSet set{};
    for (int word = 0; word < std::ssize(set); ++word) {
        const int bits = std::clamp(count - 64 * word, 0, 64);
        set[word] = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    }
    return set;
}

// Calls `visit` with each pattern of `set`, the lowest first, until it returns true. Each pattern leaves `set` as it is
// visited, and `visit` may take out more of those still to come.
template <typename Visit>
void for_each_pattern(PatternSet& set, Visit visit) {
    for (int word = 0; word < std::ssize(set); ++word) {
        while (set[word] != 0) {
            const int pattern = word * 64 + std::countr_zero(set[word]);
            set[word] &= set[word] - 1;
            if (visit(pattern)) return;
        }
    }
}

struct PatternIndex {
    std::span<const Pattern> table;
    // Where all patterns span as many modules, `modules`: bit s of `spaceCounts` stands for the patterns of s space
    // modules. Both 0 where they differ.
    int modules = 0;
    uint32_t spaceCounts = 0;
    // within[m][k - 1][w]: the patterns whose inner edge k (see Pattern::edges) misses a width w by m modules or less.
    std::array<std::array<std::array<PatternSet, kMaxIndexedEdge + 1>, kMaxElements - 1>, 3> within{};
};

// Whether `index` is one of `table`, which it may be not: a reader may change its table.
inline bool indexes(const PatternIndex* index, std::span<const Pattern> table) {
    return index && index->table.data() == table.data() && index->table.size() == table.size();
}

// Built at compile time; a table of more than kMaxIndexedPatterns does not compile.
constexpr PatternIndex index_patterns(std::span<const Pattern> table) {
    PatternIndex index{.table = table};
    const int modules = table.empty() ? 0 : table[0].barModules + table[0].spaceModules;
    if (every_pattern_spans(table, modules)) {
        index.modules = modules;
        for (const Pattern& pattern : table) index.spaceCounts |= uint32_t{1} << pattern.spaceModules;
    }
    for (int p = 0; p < std::ssize(table); ++p) {
        for (int k = 1; k < kMaxElements; ++k) {
            for (int width = 0; width <= kMaxIndexedEdge; ++width) {
                const int miss = table[p].edges[k] < width ? width - table[p].edges[k] : table[p].edges[k] - width;
                for (int m = miss; m < std::ssize(index.within); ++m) {
                    index.within[m][k - 1][width][p / 64] |= uint64_t{1} << p % 64;
                }
            }
        }
    }
    return index;
}

// The words of a PatternSet, one a lane, for the steps that treat all words alike.
using PatternLanes = uint64_t __attribute__((vector_size(sizeof(PatternSet))));

inline PatternLanes lanes_of(const PatternSet& set) {
    PatternLanes lanes;
    std::memcpy(&lanes, set.data(), sizeof lanes);
    return lanes;
}

inline PatternSet set_of(PatternLanes lanes) {
    PatternSet set;
    std::memcpy(set.data(), &lanes, sizeof set);
    return set;
}

// Per pattern, how many of the edges so far have a property: atLeast[n - 1] holds those with n or more.
template <int kCounts>
struct EdgeTally {
    std::array<PatternLanes, kCounts> atLeast{};
};

template <int kCounts>
void tally(EdgeTally<kCounts>& tally, PatternLanes patterns) {
    for (int n = kCounts - 1; n > 0; --n) tally.atLeast[n] |= tally.atLeast[n - 1] & patterns;
    tally.atLeast[0] |= patterns;
}

// The patterns that may score within kMaxEdgeError against a character's measured edges, and by how much they missed
// the edges, which tells what they may score at least.
struct NearPatterns {
    PatternSet near{};
    bool indexed = false;
    EdgeTally<kMaxEdgeError> missed;  // the edges missed at all, as far as kMaxEdgeError
    EdgeTally<2> missedByTwo;
};

// Those of `near` that may score within `bound`, from 0 to kMaxEdgeError: an edge missed by one module scores 1, by two
// 4, and by more kMaxEdgeError at least. With five inner edges or fewer, exactly those that score within are left.
inline PatternSet scoring_within(const NearPatterns& near, int bound) {
    if (!near.indexed) return near.near;
    // Those that missed more than `edges` edges.
    const auto missedMore = [&](int edges) {
        return edges < kMaxEdgeError ? near.missed.atLeast[edges] : PatternLanes{};
    };
    const PatternLanes byTwo = near.missedByTwo.atLeast[0];
    const PatternLanes onlyOneByTwo = byTwo & ~near.missedByTwo.atLeast[1];
    const PatternLanes byOne = ~byTwo & ~missedMore(bound);
    return set_of(lanes_of(near.near) & (bound >= 4 ? byOne | (onlyOneByTwo & ~missedMore(bound - 3)) : byOne));
}

// The patterns that may score within kMaxEdgeError against `edges` (entries 1 to `count` - 1 of a character's measured
// edges, each within 0..kMaxIndexedEdge), or all of `table` when `index` is not one of it.
inline NearPatterns patterns_near(const PatternIndex* index, std::span<const Pattern> table, const int* edges,
                                  int count) {
    const PatternSet all = first_patterns(static_cast<int>(table.size()));
    if (!indexes(index, table)) return {.near = all};
    // Built in registers and stored once: a cleared NearPatterns costs a block store.
    PatternLanes within = lanes_of(all);
    EdgeTally<kMaxEdgeError> missed;
    EdgeTally<2> missedByTwo;
    for (int k = 1; k < count; ++k) {
        within &= lanes_of(index->within[2][k - 1][edges[k]]);
        tally(missedByTwo, ~lanes_of(index->within[1][k - 1][edges[k]]));
        tally(missed, ~lanes_of(index->within[0][k - 1][edges[k]]));
    }
    NearPatterns near{.near = set_of(within), .indexed = true, .missed = missed, .missedByTwo = missedByTwo};
    near.near = scoring_within(near, kMaxEdgeError);
    return near;
}

}  // namespace vemrak
