/*
 * Code 39 pairs such as +A are converted to full ASCII, once in place, where a refusal must leave
 * the text as it was, and once into a buffer of fixed size.
 */
#include "readers/linear/full_ascii.h"

#include <gtest/gtest.h>

#include <array>

namespace vemrak {
namespace {

TEST(Code39FullAscii, ConvertsInPlaceOnlyWhatIsValidAndShrinks) {
    // A null `converted` stands for a refusal. The last case would decode to exactly
    // kFullAsciiBufferSize characters, leaving no room for the terminator.
    const struct {
        std::string text;
        const char* converted;
    } cases[] = {
        {"+A+Z", "az"},
        {"$A$M$Z", "\x01\r\x1A"},
        {"/A/O/Z", "!/:"},
        {"%A%E%F%J%K%O%P%S%V%W", "\x1B\x1F;?[_{~@`"},
        {"%T%U%X%Y%Z", "\xB1\xB1\xB1\xB1\xB1"},
        {"1-2. +B", "1-2. b"},
        {"AB+", "AB"},
        {"ABC", nullptr},
        {"A*+B", nullptr},
        {"+1", nullptr},
        {"/P", nullptr},
        {"", nullptr},
        {"+A" + std::string(kFullAsciiBufferSize - 1, '7'), nullptr},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(code39_full_ascii_in_place(text), c.converted != nullptr) << c.text;
        EXPECT_EQ(text, c.converted ? c.converted : c.text);
    }
}

TEST(Code39FullAscii, NeedsRoomForTheTerminator) {
    std::array<char, 4> out;
    // Three characters and the terminator fill the four places; a fourth character gives 0.
    ASSERT_EQ(code39_full_ascii_decode("AB+C", out), 3);
    EXPECT_STREQ(out.data(), "ABc");
    EXPECT_EQ(code39_full_ascii_decode("ABC+D", out), 0);
}

}  // namespace
}  // namespace vemrak
