/*
 * Division by a prepared divisor is compared with the built-in operator, over fixed and random
 * divisors up to 32 bits and numbers up to 31 bits.
 */
#include "readers/linear/repeated_divisor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vemrak {
namespace {

// Against `/`, at the multiples of each divisor and beside them, where a quotient one short would show, and at the ends
// of the range.
TEST(RepeatedDivisor, AgreesWithDivision) {
    constexpr uint32_t kLargest = (uint32_t{1} << 31) - 1;
    std::vector<uint32_t> divisors = {
        1, 2, 3, 5, 6, 7, 10, 22, 641, 6700417, 65535, 65536, 65537, kLargest - 1, kLargest, kLargest + 1, UINT32_MAX};
    std::mt19937 random(1);
    // A shifted value can be zero, which is no divisor, so 1 is the least.
    for (int round = 0; round < 200; ++round) divisors.push_back(std::max<uint32_t>(1, random() >> (random() % 32)));
    for (const uint32_t divisor : divisors) {
        const RepeatedDivisor by = repeated_divisor(divisor);
        std::vector<uint32_t> numbers = {0, 1, kLargest, kLargest - 1, kLargest - divisor % kLargest};
        for (const uint64_t quotient :
             {uint64_t{1}, uint64_t{2}, uint64_t{14}, uint64_t{15}, uint64_t{kLargest / divisor}}) {
            for (const int64_t offset : {-1, 0, 1}) {
                // The 64-bit product cannot wrap for large divisors. If the divisor exceeds
                // kLargest, the last quotient is 0 and the offset -1 gives a negative number,
                // which the next line drops.
                const int64_t n = static_cast<int64_t>(quotient * divisor) + offset;
                if (n >= 0 && n <= kLargest) numbers.push_back(static_cast<uint32_t>(n));
            }
        }
        // A shift of at least one keeps the number within 31 bits.
        for (int round = 0; round < 50; ++round)
            numbers.push_back(static_cast<uint32_t>(random() >> (1 + random() % 31)));
        for (const uint32_t n : numbers) EXPECT_EQ(divide(by, n), n / divisor) << n << " / " << divisor;
    }
}

}  // namespace
}  // namespace vemrak
