/*
 * Turns the measured run widths of a DataBar character into its value and its share of the symbol
 * checksum. Widths are first reduced to distances between similar edges, element widths in modules
 * are rebuilt from those, and the odd and even sets are then ranked separately and joined into one
 * number. The checksum share comes from the same rebuilt elements. The group tables drive the
 * ranking, and static assertions check them when the program is built.
 */
#include "readers/linear/databar_characters.h"

#include <algorithm>
#include <numeric>

namespace vemrak {
namespace {

// rounds_within gives what rounded_modules does, for the 14 modules of a finder: it holds for the span of the rounded
// modules alone and for none that ends below or begins above them, and its bounds are linear.
constexpr bool rounds_as_rounded_modules() {
    constexpr int kModules = 14;
    for (int total = 1; total <= 120; ++total) {
        for (int pixels = 0; pixels <= total; ++pixels) {
            const int modules = rounded_modules(pixels, total, kModules);
            // After a result of 14 the range above is 15 to 14, which holds for nothing, so the
            // top end needs no guard.
            if (!rounds_within(pixels, total, kModules, modules, modules) ||
                rounds_within(pixels, total, kModules, modules + 1, kModules) ||
                (modules > 0 && rounds_within(pixels, total, kModules, 0, modules - 1)))
                return false;
        }
    }
    return true;
}
static_assert(rounds_as_rounded_modules());

// A group starts where the values of those before it end: 161 * 1 = 161, then 161 + 80 * 10 = 961.
// The even set has the remaining modules, here 16 - 12 = 4 in the first group.
constexpr CharacterGroup kOuterGroups[] = {
    {.offset = 0, .oddModules = 12, .oddWidest = 8, .evenWidest = 1, .oddCount = 161, .evenCount = 1},
    {.offset = 161, .oddModules = 10, .oddWidest = 6, .evenWidest = 3, .oddCount = 80, .evenCount = 10},
    {.offset = 961, .oddModules = 8, .oddWidest = 4, .evenWidest = 5, .oddCount = 31, .evenCount = 34},
    {.offset = 2015, .oddModules = 6, .oddWidest = 3, .evenWidest = 6, .oddCount = 10, .evenCount = 70},
    {.offset = 2715, .oddModules = 4, .oddWidest = 1, .evenWidest = 8, .oddCount = 1, .evenCount = 126},
};

constexpr CharacterGroup kInnerGroups[] = {
    {.offset = 0, .oddModules = 5, .oddWidest = 2, .evenWidest = 7, .oddCount = 4, .evenCount = 84},
    {.offset = 336, .oddModules = 7, .oddWidest = 4, .evenWidest = 5, .oddCount = 20, .evenCount = 35},
    {.offset = 1036, .oddModules = 9, .oddWidest = 6, .evenWidest = 3, .oddCount = 48, .evenCount = 10},
    {.offset = 1516, .oddModules = 11, .oddWidest = 8, .evenWidest = 1, .oddCount = 81, .evenCount = 1},
};

// Groups are found by `oddModules`, so they need not be sorted by it; their order matters for the
// offsets.
constexpr CharacterGroup kLimitedGroups[] = {
    {.offset = 0, .oddModules = 17, .oddWidest = 6, .evenWidest = 3, .oddCount = 6538, .evenCount = 28},
    {.offset = 183064, .oddModules = 13, .oddWidest = 5, .evenWidest = 4, .oddCount = 875, .evenCount = 728},
    {.offset = 820064, .oddModules = 9, .oddWidest = 3, .evenWidest = 6, .oddCount = 28, .evenCount = 6454},
    {.offset = 1000776, .oddModules = 15, .oddWidest = 5, .evenWidest = 4, .oddCount = 2415, .evenCount = 203},
    {.offset = 1491021, .oddModules = 11, .oddWidest = 4, .evenWidest = 5, .oddCount = 203, .evenCount = 2408},
    {.offset = 1979845, .oddModules = 19, .oddWidest = 8, .evenWidest = 1, .oddCount = 17094, .evenCount = 1},
    {.offset = 1996939, .oddModules = 7, .oddWidest = 1, .evenWidest = 8, .oddCount = 1, .evenCount = 16632},
};

constexpr CharacterGroup kExpandedGroups[] = {
    {.offset = 0, .oddModules = 12, .oddWidest = 7, .evenWidest = 2, .oddCount = 87, .evenCount = 4},
    {.offset = 348, .oddModules = 10, .oddWidest = 5, .evenWidest = 4, .oddCount = 52, .evenCount = 20},
    {.offset = 1388, .oddModules = 8, .oddWidest = 4, .evenWidest = 5, .oddCount = 30, .evenCount = 52},
    {.offset = 2948, .oddModules = 6, .oddWidest = 3, .evenWidest = 6, .oddCount = 10, .evenCount = 104},
    {.offset = 3988, .oddModules = 4, .oddWidest = 1, .evenWidest = 8, .oddCount = 1, .evenCount = 204},
};

// A gap or an overlap between groups would leave a value without a character or give it two.
constexpr bool values_are_contiguous(std::span<const CharacterGroup> groups, int valueCount) {
    int next = 0;
    for (const CharacterGroup& group : groups) {
        if (group.offset != next) return false;
        next += group.oddCount * group.evenCount;
    }
    return next == valueCount;
}
static_assert(values_are_contiguous(kOuterGroups, 2841) && values_are_contiguous(kInnerGroups, 1597));
static_assert(values_are_contiguous(kLimitedGroups, 2013571) && values_are_contiguous(kExpandedGroups, 4192));

constexpr int kMaxWidest = 8;
constexpr int kMaxSetElements = 7;
// The largest `oddModules`, and also what the smallest, 7, leaves of 26 for the even set. Lookups
// in the table are not bounds-checked, so a group beyond these limits needs larger ones.
constexpr int kMaxSetModules = 19;

// [widest][count][modules]: in how many ways `count` elements of 1 to `widest` modules make up `modules`.
constexpr auto kCompositions = [] {
    std::array<std::array<std::array<int, kMaxSetModules + 1>, kMaxSetElements + 1>, kMaxWidest + 1> table{};
    // Widest 0 is needed because count_sequences looks up `widest - 1`, and some groups have a
    // widest of 1.
    for (int widest = 0; widest <= kMaxWidest; ++widest) {
        auto& ways = table[widest];
        ways[0][0] = 1;
        for (int count = 1; count <= kMaxSetElements; ++count) {
            for (int modules = count; modules <= kMaxSetModules; ++modules) {
                for (int first = 1; first <= std::min(widest, modules); ++first) {
                    ways[count][modules] += ways[count - 1][modules - first];
                }
            }
        }
    }
    return table;
}();

// Sequences without an element of one module are counted by taking one module from each element.
// Two elements of at most 4 making 5 modules have 4 sequences; 2 3 and 3 2 shrink to 1 2 and 2 1,
// so 2 remain when a narrow one is needed.
int count_sequences(int count, int modules, int widest, bool needsNarrow) {
    if (modules < count) return 0;
    const int withoutNarrow = kCompositions[widest - 1][count][modules - count];
    return kCompositions[widest][count][modules] - (needsNarrow ? withoutNarrow : 0);
}

int set_modules(std::span<const int> elements, ElementSet set) {
    int modules = 0;
    for (size_t k = set; k < elements.size(); k += 2) modules += elements[k];
    return modules;
}

// The rank of a set's widths, in lexicographic order, among all that are allowed; -1 if one of them is too wide.
int _databar_widths_value(std::span<const int> elements, ElementSet set, int widest, bool needsNarrow) {
    int modules = set_modules(elements, set);
    int following = static_cast<int>(elements.size()) / 2;
    int rank = 0;
    for (size_t k = set; k < elements.size(); k += 2) {
        if (elements[k] > widest) return -1;
        --following;
        // Each smaller width in this place begins sequences that rank lower. For four elements of
        // at most 2 making 5 modules, 2 1 1 1 gets rank 3, after 1 1 1 2, 1 1 2 1 and 1 2 1 1. A
        // width of 1 meets the need for a narrow element, so what follows it is free.
        for (int width = 1; width < elements[k]; ++width) {
            rank += count_sequences(following, modules - width, widest, needsNarrow && width > 1);
        }
        modules -= elements[k];
        needsNarrow = needsNarrow && elements[k] > 1;
    }
    return rank;
}

}  // namespace

const CharacterKind kOuterCharacter = {
    .modules = 16, .narrowSet = kEvenSet, .majorSet = kOddSet, .groups = kOuterGroups};
const CharacterKind kInnerCharacter = {
    .modules = 15, .narrowSet = kOddSet, .majorSet = kEvenSet, .groups = kInnerGroups};
const CharacterKind kLimitedCharacter = {
    .modules = 26, .narrowSet = kEvenSet, .majorSet = kOddSet, .groups = kLimitedGroups};
// Without groups, databar_character_value gives -1 for this kind, but its elements can still be
// rebuilt.
const CharacterKind kLimitedCheckCharacter = {.modules = 18, .narrowSet = kEvenSet};
const CharacterKind kExpandedCharacter = {
    .modules = 17, .narrowSet = kOddSet, .majorSet = kOddSet, .groups = kExpandedGroups};

void similar_edge_distances(std::span<const int> widths, int modules, std::span<int> distances) {
    // The lower limit of 1 avoids a division by zero when all widths are 0.
    const int total = std::max(1, std::accumulate(widths.begin(), widths.end(), 0));
    for (size_t k = 0; k < distances.size(); ++k) {
        distances[k] = rounded_modules(widths[k] + widths[k + 1], total, modules);
    }
}

// Starts from a guess of 1 for the first element. For the outer kind, distances 3 4 4 3 5 4 give 1
// 2 2 2 1 4 0 and, from the total of 16, a last 4. The even set's narrowest is 2, so that set
// loses 1 and the odd set gains 1: 2 1 3 1 2 3 1 3.
bool _databar_elements(const CharacterKind& kind, std::span<const int> distances, std::span<int> elements) {
    elements[0] = 1;
    for (size_t k = 0; k < distances.size(); ++k) elements[k + 1] = distances[k] - elements[k];
    elements.back() = kind.modules - std::accumulate(elements.begin(), elements.end() - 1, 0);

    // The distances stay the same when one set grows by as much as the other shrinks. The narrow element settles it.
    int narrowest = elements[kind.narrowSet];
    for (size_t k = kind.narrowSet; k < elements.size(); k += 2) narrowest = std::min(narrowest, elements[k]);
    for (size_t k = 0; k < elements.size(); ++k) {
        elements[k] += static_cast<int>(k % 2) == kind.narrowSet ? 1 - narrowest : narrowest - 1;
    }
    // Tested after the shift, since an element may be 0 or less until then.
    return std::ranges::min(elements) >= 1;
}

int databar_character_value(const CharacterKind& kind, std::span<const int> elements) {
    const auto group = std::ranges::find(kind.groups, set_modules(elements, kOddSet), &CharacterGroup::oddModules);
    if (group == kind.groups.end()) return -1;

    const int odd = _databar_widths_value(elements, kOddSet, group->oddWidest, kind.narrowSet == kOddSet);
    const int even = _databar_widths_value(elements, kEvenSet, group->evenWidest, kind.narrowSet == kEvenSet);
    // A rank can be allowed by the widths yet lie past the sequences in use: the first expanded
    // group has 114 odd sequences, of which ranks 87 to 113 are refused.
    if (odd < 0 || odd >= group->oddCount || even < 0 || even >= group->evenCount) return -1;
    // With odd rank 3 and even rank 4, the second outer group gives 161 + 3 * 10 + 4 = 195, and
    // the second inner group 336 + 4 * 20 + 3 = 419.
    return group->offset + (kind.majorSet == kOddSet ? odd * group->evenCount + even : even * group->oddCount + odd);
}

int databar_checksum_part(std::span<const int> elements, int firstPower, int modulus) {
    int weight = 1;
    // Finds the first weight by repeated squaring: for power 8 and modulus 211, `square` runs 3,
    // 9, 81, 20, and the weight is 20. Power 0 leaves it at 1.
    for (int square = 3; firstPower > 0; firstPower /= 2, square = square * square % modulus) {
        if (firstPower % 2 == 1) weight = weight * square % modulus;
    }
    int sum = 0;
    for (const int element : elements) {
        sum += weight * element;
        weight = weight * 3 % modulus;
    }
    // The sum is not reduced, so callers take the modulus after adding up the parts.
    return sum;
}

}  // namespace vemrak
