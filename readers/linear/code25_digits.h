// What the readers of the 2 of 5 family share.
#pragma once

#include <string>

#include "engine/runs.h"

namespace vemrak {

constexpr int kCode25Elements = 5;

// The digit in the five runs `stride` apart, where those above `narrowLimit` are wide; -1 if there is none.
int code25_digit(const Run* first, int stride, int narrowLimit);

// Applies Code25Checksum and ShowCheckDigit to the value; false when its check digit is wrong.
bool code25_check_digit(const BarcodeState& state, std::string& digits);

// Whether a character `width` pixels wide is within `tolerance` of `expected`.
bool code25_width_fits(const BarcodeState& state, int width, int expected, int tolerance);

}  // namespace vemrak
