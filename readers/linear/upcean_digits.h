// Matches four runs against the digits of the EAN/UPC number sets.
#pragma once

#include <optional>

#include "engine/candidate.h"

namespace vemrak {

constexpr int kUpcEanDigitRuns = 4;
constexpr int kUpcEanDigitModules = 7;

// Set C, of the right half, has the widths of set A. Read backwards, sets A and B turn into each other.
enum NumberSet { kSetA, kSetB };

struct UpcEanDigit {
    int value = -1;
    NumberSet set = kSetA;
    int bestA = -1, bestB = -1;  // the best match within each set; -1 if none is close enough
};

// What the matcher knows of the stretch of digits under way.
struct DigitContext {
    float moduleSize = 0;       // pixels
    int previousLastWidth = 1;  // of the element before the next digit, in modules
    bool bloated = false;       // the start guard shows that the bars have spread into the spaces
};

// The digit whose runs begin at `index`; nothing if there is none, or if the line ends first.
std::optional<UpcEanDigit> upcean_match_digit(const BarcodeState& state, const Candidate& candidate, int index,
                                              DigitContext& context);

}  // namespace vemrak
