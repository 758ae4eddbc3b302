/*
 * Does pencil-and-paper arithmetic on decimal strings, one digit per step. Addition, subtraction
 * and multiplication start at the units, so they collect digits in reverse and share one helper
 * that cuts, strips and turns them round. Division starts at the top digit and appends as it goes.
 * Only addition deals with signs: it removes them and chooses between adding and subtracting the
 * bare magnitudes.
 */
#include "readers/linear/decimal_string.h"

#include <algorithm>
#include <utility>

namespace vemrak {
namespace {

std::string_view without_leading_zeros(std::string_view number) {
    return number.substr(std::min(number.find_first_not_of('0'), number.size()));
}

// The digit worth 10^place, 0 beyond the number's length.
int digit_at(std::string_view number, size_t place) {
    return place < number.size() ? number[number.size() - 1 - place] - '0' : 0;
}

// Turns digits collected least significant first into a number.
std::string from_reversed(std::string digits) {
    // The highest places stand last here, so the cut drops the most significant digits.
    digits.resize(std::min(digits.size(), kMaxDecimalLength));
    // For all zeros, npos + 1 wraps to 0 and everything is erased, which gives the empty string.
    digits.erase(digits.find_last_not_of('0') + 1);
    std::ranges::reverse(digits);
    return digits;
}

std::string add_magnitudes(std::string_view a, std::string_view b) {
    std::string sum;
    int carry = 0;
    // A last carry gets a column of its own: 95 + 7 collects 2, 0, 1, which is turned round to
    // 102.
    for (size_t place = 0; place < std::max(a.size(), b.size()) || carry != 0; ++place) {
        const int column = digit_at(a, place) + digit_at(b, place) + carry;
        sum += static_cast<char>('0' + column % 10);
        carry = column / 10;
    }
    return from_reversed(std::move(sum));
}

std::string negated(std::string_view magnitude) {
    // Keeps the lowest digits, one fewer than the limit, to leave room for the sign.
    return "-" + std::string(magnitude.substr(magnitude.size() - std::min(magnitude.size(), kMaxDecimalLength - 1)));
}

std::string subtract_magnitudes(std::string_view a, std::string_view b) {
    const int order = decstr_compare(a, b);
    if (order == 0) return "0";
    // The loop below needs the larger number first, or a borrow would be left over at the top.
    if (order < 0) return negated(subtract_magnitudes(b, a));

    std::string difference;
    int borrow = 0;
    for (size_t place = 0; place < a.size(); ++place) {
        const int column = digit_at(a, place) - digit_at(b, place) - borrow;
        borrow = column < 0 ? 1 : 0;
        difference += static_cast<char>('0' + column + 10 * borrow);
    }
    return from_reversed(std::move(difference));
}

}  // namespace

int decstr_append_number(std::string& number, uint32_t value) {
    const std::string digits = std::to_string(value);
    if (number.size() + digits.size() > kMaxDecimalLength) return -1;
    number += digits;
    return 0;
}

int decstr_compare(std::string_view a, std::string_view b) {
    a = without_leading_zeros(a);
    b = without_leading_zeros(b);
    // With leading zeros gone the longer number is the larger, and at equal length character order
    // is numeric order.
    if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

std::string decstr_add(std::string_view a, std::string_view b) {
    const bool aNegative = a.starts_with('-');
    const bool bNegative = b.starts_with('-');
    if (aNegative) a.remove_prefix(1);
    if (bNegative) b.remove_prefix(1);

    if (aNegative && bNegative) return negated(add_magnitudes(a, b));
    if (aNegative) return subtract_magnitudes(b, a);
    if (bNegative) return subtract_magnitudes(a, b);
    return add_magnitudes(a, b);
}

std::string decstr_multiply(std::string_view number, uint32_t multiplier) {
    std::string product;
    uint64_t carry = 0;
    for (size_t place = 0; place < number.size() || carry != 0; ++place) {
        // The carry stays below 2^32, so a column cannot overflow 64 bits.
        const uint64_t column = static_cast<uint64_t>(digit_at(number, place)) * multiplier + carry;
        product += static_cast<char>('0' + column % 10);
        carry = column / 10;
    }
    return from_reversed(std::move(product));
}

uint32_t decstr_divide(std::string_view number, uint32_t divisor, std::string& quotient) {
    std::string digits;
    uint64_t remainder = 0;
    for (const char digit : number) {
        remainder = remainder * 10 + static_cast<uint64_t>(digit - '0');
        // The remainder was below the divisor before this digit came in, so each step yields a
        // single quotient digit. 100 / 7 skips the 1, then gives 1 and 4, remainder 2.
        if (!digits.empty() || remainder >= divisor) {
            decstr_append_number(digits, static_cast<uint32_t>(remainder / divisor));
        }
        remainder %= divisor;
    }
    if (digits.empty() && !number.empty()) digits = "0";
    // Stored only after the loop, because `number` may be a view of this very string.
    quotient = std::move(digits);
    return static_cast<uint32_t>(remainder);
}

}  // namespace vemrak
