/*
 * Decimal strings are checked against 64-bit integers on random operands, then at the two ends
 * where integers give no guide: how zero is written and what happens at the greatest length.
 */
#include "readers/linear/decimal_string.h"

#include <gtest/gtest.h>

#include <random>

namespace vemrak {
namespace {

TEST(DecimalString, AgreesWithMachineArithmetic) {
    std::mt19937_64 random(1);
    for (int round = 0; round < 2000; ++round) {
        // The shift of 34 to 63 leaves numbers of many lengths up to 2^30, so b fits the 32-bit
        // operand and a * b stays within 2^60.
        const auto draw = [&] { return static_cast<int64_t>(random() >> (34 + random() % 30)) + 1; };
        const int64_t a = draw();
        const int64_t b = draw();
        const int64_t signedA = round & 1 ? -a : a;
        const int64_t signedB = round & 2 ? -b : b;
        const std::string padded = "00" + std::to_string(a);
        SCOPED_TRACE(testing::Message() << signedA << ", " << signedB);

        EXPECT_EQ(decstr_add(std::to_string(signedA), std::to_string(signedB)), std::to_string(signedA + signedB));
        EXPECT_EQ(decstr_compare(padded, std::to_string(b)), (a > b) - (a < b));
        EXPECT_EQ(decstr_multiply(padded, static_cast<uint32_t>(b)), std::to_string(a * b));
        std::string number = padded;
        // The quotient is written over the dividend, so this also tests that the two may be the
        // same string.
        EXPECT_EQ(decstr_divide(number, static_cast<uint32_t>(b), number), a % b);
        EXPECT_EQ(number, std::to_string(a / b));
    }
}

TEST(DecimalString, ZeroIsEmptyUnlessOperandsCancel) {
    EXPECT_EQ(decstr_add("0", "0"), "");
    EXPECT_EQ(decstr_multiply("123", 0), "");
    EXPECT_EQ(decstr_add("5", "-5"), "0");
    EXPECT_EQ(decstr_compare("", "000"), 0);
}

TEST(DecimalString, NoResultPassesTheLengthLimit) {
    std::string longest(kMaxDecimalLength, '9');
    // The true sum has one digit more, and its leading 1 is dropped: with two digits, 99 + 99 =
    // 198 would give 98.
    EXPECT_EQ(decstr_add(longest, longest), longest.substr(1) + "8");
    EXPECT_EQ(decstr_multiply(longest, 4000000000u).size(), kMaxDecimalLength);
    EXPECT_EQ(decstr_append_number(longest, 1), -1);
    EXPECT_EQ(longest.size(), kMaxDecimalLength);
}

}  // namespace
}  // namespace vemrak
