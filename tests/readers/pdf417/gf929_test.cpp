/*
 * Tests gf929_correct, which repairs codewords modulo 929 in place. encode builds a valid
 * sequence, damaged spoils a given number of places, and the result is compared with the original.
 * An erasure is marked by -1, while an error is a wrong value that nothing points to.
 */
#include "readers/pdf417/gf929.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vemrak {
namespace {

using Codewords = std::vector<int>;

// Random data and its check codewords: the remainder of a division by (x - 3)(x - 3^2)..., negated.
Codewords encode(std::mt19937& random, int count, int ecCount) {
    Codewords generator = {1};
    for (int i = 0, root = 3; i < ecCount; ++i, root = root * 3 % 929) {
        generator.push_back(0);
        // Multiplies the generator by (x - root). Going down from the top keeps generator[j - 1]
        // at its old value until it is used: {1} becomes {1, 926} for root 3 and {1, 917, 27} for
        // root 9.
        for (int j = i + 1; j > 0; --j) generator[j] = (generator[j] + (929 - root) * generator[j - 1]) % 929;
    }
    Codewords codewords(count), rest(count);
    for (int i = 0; i < count - ecCount; ++i) {
        codewords[i] = static_cast<int>(random() % 929);
        const int factor = (rest[i] + codewords[i]) % 929;
        for (int j = 1; j <= ecCount; ++j) rest[i + j] = (rest[i + j] + (929 - factor) * generator[j]) % 929;
    }
    // The negated remainder makes the whole sequence divisible by the generator. The outer modulo
    // turns 929 back into 0 when the remainder is 0.
    for (int i = count - ecCount; i < count; ++i) codewords[i] = (929 - rest[i]) % 929;
    return codewords;
}

Codewords damaged(std::mt19937& random, Codewords codewords, int erasures, int errors) {
    const Codewords original = codewords;
    while (erasures + errors > 0) {
        const size_t i = random() % codewords.size();
        // Places already spoilt are drawn again, so the counts are exact. The loop ends only if
        // erasures and errors together fit into the sequence.
        if (codewords[i] != original[i]) continue;
        // Adding 1 to 928 modulo 929 cannot give the old value back.
        codewords[i] = erasures > 0 ? -1 : static_cast<int>((original[i] + 1 + random() % 928) % 929);
        --(erasures > 0 ? erasures : errors);
    }
    return codewords;
}

TEST(Gf929, CorrectsOnlyWhatTheCheckCodewordsConfirm) {
    // An erasure uses up one check codeword and an error two, and something must be left to
    // confirm the result: of 16, 15 erasures pass, as do 12 with one error (14 used), but 13 with
    // one error do not. Two errors are refused even where they would use just 4 of 16. The last
    // case is longer than the 928 codewords allowed.
    const struct {
        int count, ecCount, erasures, errors;
        bool correctable;
    } cases[] = {
        {6, 2, 0, 0, true},        {6, 2, 1, 0, true},     {6, 2, 2, 0, false},   {6, 2, 0, 1, false},
        {12, 4, 0, 1, true},       {12, 4, 1, 1, false},   {12, 4, 0, 2, false},  {40, 16, 15, 0, true},
        {40, 16, 12, 1, true},     {40, 16, 13, 1, false}, {40, 16, 0, 2, false}, {928, 512, 508, 1, true},
        {928, 512, 509, 2, false}, {929, 8, 0, 0, false},
    };
    std::mt19937 random(1);
    for (const auto& [count, ecCount, erasures, errors, correctable] : cases) {
        SCOPED_TRACE(testing::Message() << count << "/" << ecCount << ": " << erasures << " and " << errors);
        const Codewords original = encode(random, count, ecCount);
        Codewords received = damaged(random, original, erasures, errors);
        EXPECT_EQ(gf929_correct(received, ecCount), correctable);
        // A refused sequence must not pass for the original, unless it was undamaged and refused
        // for its length.
        EXPECT_EQ(received == original, correctable || erasures + errors == 0);
    }
}

TEST(Gf929, FindsAnErrorAtEveryPosition) {
    std::mt19937 random(2);
    const Codewords original = encode(random, 30, 8);
    for (size_t i = 0; i < original.size(); ++i) {
        Codewords received = original;
        received[i] = (received[i] + 500) % 929;
        EXPECT_TRUE(gf929_correct(received, 8)) << i;
        EXPECT_EQ(received, original) << i;
    }
}

}  // namespace
}  // namespace vemrak
