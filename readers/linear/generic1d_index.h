// Which patterns of a table are worth scoring against a character's measured edges. The matcher accepts a squared
// error of the inner edges of at most kMaxEdgeError modules², so most patterns are out of the running before they are
// scored: the index keeps, for every inner edge and every width measured there, the sets of patterns that meet it
// exactly, within one module and within two, and the matcher scores only the patterns that these sets leave in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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

// Calls `visit` with each pattern of `set`, the lowest first, until it returns true.
template <typename Visit>
void for_each_pattern(const PatternSet& set, Visit visit) {
    for (int word = 0; word < std::ssize(set); ++word) {
        for (uint64_t bits = set[word]; bits != 0; bits &= bits - 1) {
            if (visit(word * 64 + std::countr_zero(bits))) return;
        }
    }
}

struct PatternIndex {
    std::span<const Pattern> table;
    // within[m][k - 1][w]: the patterns whose inner edge k (see Pattern::edges) misses a measured w by at most m modules.
    std::array<std::array<std::array<PatternSet, kMaxIndexedEdge + 1>, kMaxElements - 1>, 3> within{};
};

// Built at compile time; a table of more than kMaxIndexedPatterns does not compile.
constexpr PatternIndex index_patterns(std::span<const Pattern> table) {
    PatternIndex index{.table = table};
    for (int p = 0; p < std::ssize(table); ++p) {
        for (int k = 1; k < kMaxElements; ++k) {
            for (int width = 0; width <= kMaxIndexedEdge; ++width) {
                const int miss = table[p].edges[k] < width ? width - table[p].edges[k] : table[p].edges[k] - width;
                for (int m = miss; m < std::ssize(index.within); ++m) index.within[m][k - 1][width][p / 64] |= uint64_t{1} << p % 64;
            }
        }
    }
    return index;
}

// Per pattern, how many of the edges so far have a property, as far as one, two and three.
struct EdgeTally {
    PatternSet once{}, twice{}, thrice{};
};

inline void tally(EdgeTally& tally, int word, uint64_t patterns) {
    tally.thrice[word] |= tally.twice[word] & patterns;
    tally.twice[word] |= tally.once[word] & patterns;
    tally.once[word] |= patterns;
}

// The patterns that may score within kMaxEdgeError against `edges` (entries 1 to `count` - 1 of a character's measured
// edges, each within 0..kMaxIndexedEdge), or all of `table` when `index` is not one of it.
inline PatternSet patterns_near(const PatternIndex* index, std::span<const Pattern> table, const int* edges, int count) {
    const bool indexed = index && index->table.data() == table.data() && index->table.size() == table.size();
    if (!indexed) return first_patterns(static_cast<int>(table.size()));
    PatternSet near = first_patterns(static_cast<int>(table.size()));
    EdgeTally missedByTwo, missed;
    for (int k = 1; k < count; ++k) {
        for (int word = 0; word < std::ssize(near); ++word) {
            near[word] &= index->within[2][k - 1][edges[k]][word];
            tally(missedByTwo, word, ~index->within[1][k - 1][edges[k]][word]);
            tally(missed, word, ~index->within[0][k - 1][edges[k]][word]);
        }
    }
    for (int word = 0; word < std::ssize(near); ++word) {
        near[word] &= ~missedByTwo.twice[word] & ~(missedByTwo.once[word] & missed.thrice[word]);
    }
    return near;
}

}  // namespace vemrak
