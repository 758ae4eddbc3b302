// Arithmetic on numbers too large for a machine word, held as ASCII digits, most significant first.
//
// Leading zeros are allowed on input, and the empty string counts as zero. No result is longer than
// kMaxDecimalLength: digits that would not fit are dropped, so callers keep their numbers well below it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vemrak {

constexpr size_t kMaxDecimalLength = 98;

// Appends the digits of `value`. Returns 0, or -1 and leaves `number` as it is when they would not fit.
int decstr_append_number(std::string& number, uint32_t value);

// For unsigned numbers: 1 when `a` is the larger, 0 when they are equal, -1 when `a` is the smaller.
int decstr_compare(std::string_view a, std::string_view b);

// Either operand may begin with '-'. Operands that cancel give "0"; a sum of zeros is the empty string.
std::string decstr_add(std::string_view a, std::string_view b);

// `number` is unsigned. A product of zero is the empty string.
std::string decstr_multiply(std::string_view number, uint32_t multiplier);

// Returns the remainder. `number` is unsigned and may be `quotient` itself; `divisor` is above zero.
uint32_t decstr_divide(std::string_view number, uint32_t divisor, std::string& quotient);

}  // namespace vemrak
