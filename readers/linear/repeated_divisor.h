// Division of many numbers by one divisor, with a multiplication and a correction in place of a division each.
#pragma once

#include <cstdint>

namespace vemrak {

struct RepeatedDivisor {
    uint32_t divisor = 1;
    uint32_t reciprocal = UINT32_MAX;  // floor((2^32 - 1) / divisor)
};

constexpr RepeatedDivisor repeated_divisor(uint32_t divisor) {
    return {.divisor = divisor, .reciprocal = UINT32_MAX / divisor};
}

// `n` / divisor, rounded down as `/` does, for any `n` below 2^31. With r the reciprocal, d * r > 2^32 - 1 - d, so
// n * r / 2^32 > n / d - n / (d * 2^32) - n / 2^32 >= n / d - 2n / 2^32 > n / d - 1; and it is below n / d. Its whole
// part is therefore the quotient or one less, which the remainder tells.
constexpr uint32_t divide(const RepeatedDivisor& by, uint32_t n) {
    const uint32_t quotient = static_cast<uint32_t>((uint64_t{n} * by.reciprocal) >> 32);
    return quotient + (n - quotient * by.divisor >= by.divisor ? 1 : 0);
}

// Pixels in whole modules of a character that spans `modulesPerChar` modules in `pitch` pixels, to the nearest, halves
// rounded up: (2 * pixels * modulesPerChar + pitch) / (2 * pitch), by `twoPitches`, the divisor 2 * pitch. All terms
// are non-negative and far below 2^31.
constexpr int whole_modules(const RepeatedDivisor& twoPitches, int pixels, int modulesPerChar, int pitch) {
    return static_cast<int>(divide(twoPitches, static_cast<uint32_t>(2 * pixels * modulesPerChar + pitch)));
}

}  // namespace vemrak
