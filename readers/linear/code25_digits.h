// What the readers of the 2 of 5 family share.
#pragma once

#include <span>
#include <string>

#include "engine/candidate.h"
#include "engine/runs.h"

namespace vemrak {

constexpr int kCode25Elements = 5;

// The digit in the five runs `stride` apart, where those above `narrowLimit` are wide; -1 if there is none.
int code25_digit(const Run* first, int stride, int narrowLimit);

// Applies Code25Checksum and ShowCheckDigit to the value; false when its check digit is wrong.
bool code25_check_digit(const BarcodeState& state, std::string& digits);

// A few digits turn up by chance inside DataBar and Code 128 symbols, whose widest spaces pass for quiet zones: values
// shorter than Code25MinOccurrenceLength, which are distrusted anyway. Before a real symbol the margin is much wider
// than any element of `symbol`, the runs of the candidate's symbol. A caller who sets QuietZoneSize is taken at their
// word, and the margin where a line starts is measured before a candidate is made there.
bool code25_is_chance_fragment(const BarcodeState& state, const Candidate& candidate, std::span<const Run> symbol,
                               int digitCount);

// Whether a character `width` pixels wide is within `tolerance` of `expected`.
bool code25_width_fits(const BarcodeState& state, int width, int expected, int tolerance);

}  // namespace vemrak
