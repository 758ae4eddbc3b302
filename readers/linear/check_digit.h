#pragma once

#include <string_view>

namespace vemrak {

// The check digit that GS1 keys and the 2 of 5 family share: the weights are 3 and 1 in turn, from the right.
constexpr char mod10_check_digit(std::string_view digits) {
    int sum = 0;
    int weight = digits.size() % 2 == 1 ? 3 : 1;
    for (const char digit : digits) {
        sum += weight * (digit - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

constexpr bool ends_in_mod10_check_digit(std::string_view digits) {
    return digits.size() >= 2 && digits.back() == mod10_check_digit(digits.substr(0, digits.size() - 1));
}

}  // namespace vemrak
