/*
 * Feeds raw codeword streams to DecodeData and checks the bytes that come out: first a table of
 * streams written by hand with their exact results, then long and random streams for which only
 * the size of the result is checked.
 */
#include "readers/matrix/datamatrix_data.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vemrak {
namespace {

using namespace std::string_literals;

// `bytes` needs the `s` suffix where it holds a zero byte, as a plain literal would end there.
struct Case {
    const char* name;
    std::vector<uint8_t> codewords;
    std::string bytes;
};

// What an encoder will not draw on request; the ordinary encodations make their round trips in datamatrix_test.cpp.
const Case kCases[] = {
    {"the pad ends the data", {66, 142, 129, 67}, "A12"},
    {"codewords without a meaning", {0, 234, 66, 242, 255}, "A"},
    {"ECI designators of one, two and three codewords", {241, 27, 66, 241, 128, 70, 67, 241, 192, 70, 70, 68}, "ABC"},
    {"a structured-append header", {233, 42, 70, 71, 66}, "A"},
    {"macro 06", {237, 66}, "[)>\03606\035A\036\004"},
    {"C40 leaves a last single codeword to ASCII", {230, 91, 11, 67}, "AIMB"},
    {"a C40 shift reaches into the next pair", {230, 89, 219, 9, 180, 254, 66}, "ABaI A"},
    {"a C40 pair of zeros", {230, 0, 0, 91, 11}, "AIM"},
    {"EDIFACT unlatch as the first value", {240, 0x7C, 66, 67}, "AB"},
    {"EDIFACT unlatch as the second value", {240, 0x05, 0xF0, 67}, "AB"},
    {"EDIFACT unlatch as the third value", {240, 0x04, 0x27, 0xC0, 68}, "ABC"},
    {"EDIFACT leaves two last codewords to ASCII", {240, 0x04, 0x20, 0xC4, 70, 71}, "ABCDEF"},
    {"Base 256 to the end of the symbol", {231, 44, 193, 86}, "\0\xFF"s},
    {"Base 256 longer than the symbol", {231, 54, 193}, "\0"s},
    {"an upper shift cut off", {66, 235}, "A"},
    {"a header cut off", {66, 233, 1}, "A"},
};

TEST(DataMatrixData, DecodesTheCornersOfTheEncodations) {
    for (const Case& test : kCases) EXPECT_EQ(DecodeData(test.codewords), test.bytes) << test.name;
}

TEST(DataMatrixData, StaysWithinItsBoundsOnAnyInput) {
    constexpr size_t kMaxBytes = 8092;
    // At nine bytes a codeword, the most allowed below, these would come to 14022, so the result
    // must stop exactly at the limit.
    EXPECT_EQ(DecodeData(std::vector<uint8_t>(1558, 236)).size(), kMaxBytes);

    std::mt19937 random(1);
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<uint8_t> codewords(random() % 8);
        // Half the draws fall in 230 to 241, where the latches and headers of the table lie; even
        // draws would seldom hit them.
        for (uint8_t& codeword : codewords)
            codeword = static_cast<uint8_t>(random() % 2 ? random() : 230 + random() % 12);
        // A macro sets the bound: 237 alone puts seven bytes before the data and two after it.
        ASSERT_LE(DecodeData(codewords).size(), 9 * codewords.size());
    }
}

}  // namespace
}  // namespace vemrak
