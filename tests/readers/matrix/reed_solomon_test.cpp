/*
 * Damages valid Reed-Solomon codeword streams over GF(256) and checks that rs_decode_gf256
 * restores them in place or reports failure. The two random tests take a stream from kExamples,
 * spoil a set number of codewords through with_errors and compare the outcome with the untouched
 * example. The other two cover uneven blocks and layouts that must be refused. The seeds are
 * fixed, so a failing trial repeats.
 */
#include "readers/matrix/reed_solomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace vemrak {
namespace {

using Bytes = std::vector<uint8_t>;

struct Example {
    const char* name;
    const ReedSolomonCode& code;
    BlockLayout layout;
    Bytes codewords;
};

// The worked examples of ISO/IEC 16022 ("123456") and ISO/IEC 18004 ("01234567", version 1-M).
const Example kExamples[] = {
    {"DataMatrix", kDataMatrixReedSolomon, {3, 5}, {142, 164, 186, 114, 25, 5, 88, 102}},
    {"QR Code", kQrReedSolomon, {16, 10}, {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC,
                                           0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xA5, 0x24,
                                           0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
};

Bytes with_errors(Bytes codewords, int errors, std::mt19937& random) {
    std::vector<size_t> places(codewords.size());
    std::iota(places.begin(), places.end(), 0);
    std::shuffle(places.begin(), places.end(), random);
    // The shuffled places are distinct, and XOR with 1 to 255 is sure to change a byte, so exactly
    // the requested number of codewords is wrong. That number must not exceed the stream's length.
    for (int i = 0; i < errors; ++i) codewords[places[i]] ^= static_cast<uint8_t>(1 + random() % 255);
    return codewords;
}

TEST(ReedSolomon, RepairsAnyDamageUpToTheCapacity) {
    std::mt19937 random(1);
    for (const Example& example : kExamples) {
        const int capacity = example.layout.errorCodewords / 2;
        for (int trial = 0; trial < 2000; ++trial) {
            const int errors = trial % (capacity + 1);
            Bytes stream = with_errors(example.codewords, errors, random);
            const Correction correction = rs_decode_gf256(stream, example.layout, example.code);
            ASSERT_EQ(stream, example.codewords) << example.name;
            ASSERT_EQ(correction.corrected, errors) << example.name;
            // Quality falls with the share of the capacity used: 2 errors out of 5 give 100 - 200
            // / 5 = 60.
            ASSERT_EQ(correction.quality, 100 - errors * 100 / capacity) << example.name;
        }
        EXPECT_TRUE(rs_is_codeword(example.codewords, example.layout, example.code)) << example.name;
    }
}

TEST(ReedSolomon, DamageBeyondTheCapacityFailsOrLeavesNoCodeword) {
    std::mt19937 random(2);
    for (const Example& example : kExamples) {
        for (int trial = 0; trial < 20000; ++trial) {
            const Bytes damaged = with_errors(example.codewords, example.layout.errorCodewords / 2 + 1, random);
            Bytes stream = damaged;
            if (rs_decode_gf256(stream, example.layout, example.code).failed()) {
                ASSERT_EQ(stream, damaged) << example.name;
            }
            // This also runs after a reported success, so a repair into some other codeword would
            // fail the test.
            ASSERT_FALSE(rs_is_codeword(stream, example.layout, example.code)) << example.name;
        }
    }
}

TEST(ReedSolomon, CorrectsTheUnevenBlocksOfTheLargestDataMatrix) {
    // Ten blocks of 156 + 62 would take 2180 codewords; the stream has 2178, so two blocks are one
    // data codeword short.
    constexpr BlockLayout kLayout{.dataCodewords = 156, .errorCodewords = 62, .blocks = 10};
    const Bytes clean(2178);  // the zero polynomial is a codeword
    Bytes stream = clean;
    // Spread over ten interleaved blocks, 150 errors in front and 160 at the end put 15 + 16 = 31
    // into each, just the capacity of 62 / 2.
    std::fill_n(stream.begin(), 150, 0x5A);
    std::fill_n(stream.rbegin(), 160, 0xC3);

    const Correction correction = rs_decode_gf256(stream, kLayout, kDataMatrixReedSolomon);
    EXPECT_EQ(correction.corrected, 310);
    EXPECT_EQ(correction.rank, 31);
    EXPECT_EQ(correction.quality, 0);
    EXPECT_EQ(stream, clean);
}

TEST(ReedSolomon, RefusesLayoutsThatDoNotFit) {
    Bytes stream(300);
    // The stream is all zeros, so its content is no reason to refuse it. Here 250 + 10 exceeds the
    // 255 codewords of a GF(256) block, and two blocks of 151 need 302 of the 300 present.
    for (const BlockLayout layout : {BlockLayout{10, 74}, {10, 1}, {0, 10}, {250, 10}, {141, 10, 2}, {10, 10, 0}}) {
        EXPECT_TRUE(rs_decode_gf256(stream, layout, kQrReedSolomon).failed());
        EXPECT_FALSE(rs_is_codeword(stream, layout, kQrReedSolomon));
    }
}

}  // namespace
}  // namespace vemrak
