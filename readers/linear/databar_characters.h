// The symbol characters of the GS1 DataBar family (ISO/IEC 24724).
#pragma once

#include <array>
#include <span>

#include "engine/runs.h"

namespace vemrak {

// The step from one element of a character or finder to the next.
enum ReadDirection { kForwards = 1, kBackwards = -1 };

// Widths in the order read, in pixels or in modules. The standard counts from 1, so its odd set is at even indexes.
template <size_t N>
using Elements = std::array<int, N>;

template <size_t N>
Elements<N> take_widths(const Run* first, ReadDirection direction) {
    Elements<N> widths;
    for (int k = 0; k < static_cast<int>(N); ++k) widths[k] = first[k * direction];
    return widths;
}

// `pixels` in modules, where `totalPixels`, which is above 0, make `totalModules`.
constexpr int rounded_modules(int pixels, int totalPixels, int totalModules) {
    return (pixels * totalModules + totalPixels / 2) / totalPixels;
}

// Whether rounded_modules gives `least` to `most`, found without a division; false for no pixels at all.
constexpr bool rounds_within(int pixels, int totalPixels, int totalModules, int least, int most) {
    const int scaled = pixels * totalModules + totalPixels / 2;
    return scaled >= least * totalPixels && scaled < (most + 1) * totalPixels;
}

enum ElementSet { kOddSet = 0, kEvenSet = 1 };

// The characters whose odd set has a given number of modules.
struct CharacterGroup {
    int offset;
    int oddModules;
    int oddWidest, evenWidest;
    int oddCount, evenCount;  // of the width sequences in use
};

struct CharacterKind {
    int modules;
    ElementSet narrowSet;  // always has an element of one module
    ElementSet majorSet;   // the more significant part of the value
    std::span<const CharacterGroup> groups;
};

extern const CharacterKind kOuterCharacter, kInnerCharacter, kLimitedCharacter, kLimitedCheckCharacter,
    kExpandedCharacter;

// The modules from each edge to the next edge of the same kind, which ink spread does not change. `distances` has two
// entries fewer than `widths`.
void similar_edge_distances(std::span<const int> widths, int modules, std::span<int> distances);

// The element widths in modules that have these similar-edge distances; false when there are none.
bool _databar_elements(const CharacterKind& kind, std::span<const int> distances, std::span<int> elements);

// -1 when the elements are no character of this kind.
int databar_character_value(const CharacterKind& kind, std::span<const int> elements);

// Every variant weights the elements of a symbol by the successive powers of 3. `firstPower` is that of elements[0].
int databar_checksum_part(std::span<const int> elements, int firstPower, int modulus);

}  // namespace vemrak
