/*
 * Hands lists of codewords straight to pdf417_decode_data, with no image or error correction
 * involved, and compares the resulting text. A table pins down the modes, shifts, ECIs, macro
 * blocks and channel prefixes one by one. Two more tests cover the length descriptor and the
 * limits that hold for random input.
 */
#include "readers/pdf417/data_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vemrak {
namespace {

struct Case {
    const char* name;
    // A text codeword is 30 * first + second: 870 = 29 * 30 + 0 is a shift and then ";". Digits
    // are a base-900 number behind a leading 1: 1, 223 gives 1123, hence "123".
    std::vector<int> codewords;
    std::string value;
    // 0 gives the bare text. Modes 1, 2 and 3 put ]L1, ]L2 and ]L0 before it, unless there is no
    // data.
    int channelMode = 0;
};

// Text codewords hold two values each: 1 is "AB", 63 "CD", 810 a latch to lower case and "a".
const Case kCases[] = {
    {"a shift applies to one value", {1, 870, 63}, "AB;CD"},
    {"a shift reaches into the next codeword", {29, 1}, "A;B"},
    {"a shift at the end is padding", {1, 89}, "ABC"},
    {"latch 900 returns to capitals", {810, 900, 1}, "aAB"},
    {"a shifted byte keeps the sub-mode", {810, 913, 233, 1}, "a\u00E9ab"},
    {"a shifted byte drops a padding shift", {29, 913, 33, 1}, "A!AB"},
    {"a shifted byte right after a latch", {902, 11, 900, 913, 33, 1}, "1!AB"},
    {"numbers lose their leading 1 only", {902, 1, 223, 902, 111, 101}, "12300001"},
    {"five codewords under 924 are six bytes", {924, 163, 238, 432, 766, 244}, "alcool"},
    {"five codewords under 901 are single bytes", {901, 97, 98, 99, 100, 101}, "abcde"},
    {"a group under 901 needs a byte after it", {901, 163, 238, 432, 766, 244, 115}, "alcools"},
    {"a short group under 924 stops at the next latch", {924, 97, 98, 900, 1, 63, 1}, "abABCDAB"},
    {"a zero byte does not end the value",
     {901, 0, 65},
     "\xC0\x80"
     "A"},
    {"an ECI keeps the sub-mode", {810, 927, 26, 1, 926, 1, 2, 63}, "aabcd"},
    {"an ECI keeps the mode", {901, 97, 925, 5, 98}, "ab"},
    {"an unknown mode is skipped up to the next latch", {1, 905, 63, 63, 900, 1}, "ABAB"},
    {"a macro block is dropped", {1, 928, 111, 101, 17, 5, 922}, "AB"},
    {"a macro block with every kind of field",
     {1, 928, 111, 100, 7, 923, 0, 63, 923, 2, 1, 223, 923, 5, 11, 923, 9},
     "]L1\\MI00000\\MF007\\MO0CD\\MO2123\\MO51\\MO9\\MYAB",
     1},
    {"a macro block cut short", {1, 928, 111, 100, 923}, "]L1\\MI00000\\MF\\MYAB", 1},
    {"channel 1 doubles a backslash", {901, 92}, "]L1\\\\", 1},
    {"channel 2 does not", {901, 92}, "]L2\\", 2},
    {"channel 3", {1}, "]L0AB", 3},
    {"no data", {}, "", 2},
};

TEST(Pdf417Data, DecodesEveryMode) {
    for (const Case& c : kCases) {
        // This layout has no length descriptor, so the first codeword of a case is already data.
        const Pdf417DataOptions options{
            .layout = Pdf417Layout::kMicroPdf417, .channelMode = c.channelMode, .escapeBackslash = true};
        EXPECT_EQ(pdf417_decode_data(c.codewords, options), c.value) << c.name;
    }
}

TEST(Pdf417Data, LengthDescriptorOnlyShortensTheData) {
    // The descriptor counts itself, so 2 leaves one codeword, "AB". 928 promises more than the
    // three present and must not lead the decoder past the end.
    for (const auto& [length, value] : {std::pair{0, ""}, {1, ""}, {2, "AB"}, {3, "ABCD"}, {928, "ABCD"}}) {
        EXPECT_EQ(pdf417_decode_data(std::vector{length, 1, 63}, {}), value) << length;
    }
}

TEST(Pdf417Data, AnyCodewordsGiveATextThatFitsAValue) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<int> codewords(trial < 6 ? 20000 : random() % 40);
        for (int& codeword : codewords) {
            // About a quarter are function codewords. The six long trials use just the latches 900
            // to 902, because a macro block or an unknown mode could swallow the text before it
            // reaches the size limit.
            codeword = static_cast<int>(random() % 4 ? random() % 900 : 900 + random() % (trial < 6 ? 3 : 29));
        }
        const std::string value =
            pdf417_decode_data(codewords, {.layout = static_cast<Pdf417Layout>(trial % 3), .channelMode = trial % 2});
        EXPECT_LE(value.size(), 8191u);
        // A zero byte would end a C string early; the table above shows one coming out as C0 80
        // instead.
        EXPECT_EQ(value.find('\0'), std::string::npos);
    }
}

}  // namespace
}  // namespace vemrak
