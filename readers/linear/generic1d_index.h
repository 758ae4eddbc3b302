// Which patterns of a table are worth scoring against a character's measured edges. The matcher accepts a squared
// error of at most a few modules, so a pattern that misses any one edge by three modules is out of the running: the
// index keeps, for every inner edge and every width measured there, the set of patterns that lie near enough.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "readers/linear/pattern.h"

namespace vemrak {

constexpr int kMaxIndexedEdge = 14;  // modules; a wider measured edge is no part of any character
constexpr int kMaxEdgeMiss = 2;      // modules; the matcher checks that a miss of one more fails by itself
constexpr int kMaxIndexedPatterns = 128;  // the most patterns that a table of the generic reader holds

// Bit p of word p / 64 stands for pattern p.
using PatternSet = std::array<uint64_t, kMaxIndexedPatterns / 64>;

constexpr PatternSet first_patterns(int count) {
    PatternSet set{};
    for (int p = 0; p < count; ++p) set[p / 64] |= uint64_t{1} << p % 64;
    return set;
}

// Takes the lowest pattern out of `set`, and returns it; -1 when the set is empty.
inline int take_lowest(PatternSet& set) {
    for (int word = 0; word < std::ssize(set); ++word) {
        if (set[word] == 0) continue;
        const int bit = std::countr_zero(set[word]);
        set[word] &= set[word] - 1;
        return word * 64 + bit;
    }
    return -1;
}

struct PatternIndex {
    std::span<const Pattern> table;
    // near[k - 1][w]: the patterns whose inner edge k (see Pattern::edges) is within kMaxEdgeMiss modules of w.
    std::array<std::array<PatternSet, kMaxIndexedEdge + 1>, kMaxElements - 1> near{};
};

constexpr PatternIndex index_patterns(std::span<const Pattern> table) {
    PatternIndex index{.table = table};
    for (int p = 0; p < std::ssize(table); ++p) {
        for (int k = 1; k < kMaxElements; ++k) {
            for (int width = 0; width <= kMaxIndexedEdge; ++width) {
                const int miss = table[p].edges[k] - width;
                if (miss * miss <= kMaxEdgeMiss * kMaxEdgeMiss) index.near[k - 1][width][p / 64] |= uint64_t{1} << p % 64;
            }
        }
    }
    return index;
}

// The patterns near all of `edges` (entries 1 to `count` - 1 of a character's measured edges, each within
// 0..kMaxIndexedEdge), or all of `table` when `index` is not one of it.
inline PatternSet patterns_near(const PatternIndex* index, std::span<const Pattern> table, const int* edges, int count) {
    const bool indexed = index && index->table.data() == table.data() && index->table.size() == table.size();
    if (!indexed) return first_patterns(static_cast<int>(table.size()));
    PatternSet set = index->near[0][edges[1]];
    for (int k = 2; k < count; ++k) {
        for (int word = 0; word < std::ssize(set); ++word) set[word] &= index->near[k - 1][edges[k]][word];
    }
    return set;
}

}  // namespace vemrak
