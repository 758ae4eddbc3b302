/*
 * Pins down the exact bytes that each output encoding gives, the trip from Latin-1 to UTF-8 and
 * back, which text counts as valid, and how names compare.
 */
#include <gtest/gtest.h>

#include "engine/helpers.h"
#include "engine/state.h"
#include "engine/text_encoding.h"

namespace vemrak {
namespace {

TEST(TextEncoding, EachEncodingSpellsAValueItsWay) {
    // Ends in é, the euro sign and C0 80, a two-byte spelling of zero. Latin-1 has no euro sign,
    // so the first two cases lose it, while encoding 2 keeps it as 8364.
    const std::string value = "a=&\n\r\xC3\xA9\xE2\x82\xAC\xC0\x80";
    const struct {
        int16_t encoding, overBytes;
        std::string expected;
    } cases[] = {
        {0, 0, "a=&\n\r\xE9"},
        {1, 0, "a=3D&\n=0D=E9=00"},
        {1, 1, "a=3D&\n=0D=C3=A9=E2=82=AC=C0=80"},
        {2, 0, "a=&#38;\n&#13;&#233;&#8364;&#0;"},
        {3, 0, value},
    };
    BarcodeState state;
    for (const auto& each : cases) {
        state.settings->Encoding = each.encoding;
        state.settings->QuotedPrintableCharSet = each.overBytes;
        EXPECT_EQ(_vk_encode_value(state, value), each.expected);
    }
    state.settings->Encoding = 2;
    // Each & grows to five characters, 15000 in all, but the result stops after 1638 whole
    // references: 1638 * 5 = 8190.
    EXPECT_EQ(_vk_encode_value(state, std::string(3000, '&')).size(), 8190U);
}

TEST(TextEncoding, BytesSurviveTheWayThroughUtf8) {
    std::string bytes, text;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    _vk_latin1_to_utf8(text, bytes);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(_vk_utf8_to_latin1(text), bytes);

    text.clear();
    // The last two lie outside the range of code points and must append nothing.
    for (const int32_t codePoint : {0x20AC, 0x2A6B2, -1, 0x200000}) _vk_append_utf8(text, codePoint);
    EXPECT_EQ(text, "\u20AC\U0002A6B2");
}

TEST(TextEncoding, OnlyWellFormedPlainTextIsValid) {
    EXPECT_TRUE(_vk_is_valid_utf8("a\t\r\n\u00E9\u20AC\U0001F600"));
    // In order: empty, a control character, a stray continuation byte, an overlong form, a
    // surrogate, a value above U+10FFFF, a cut-off sequence.
    for (const char* text : {"", "\x1B", "\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_FALSE(_vk_is_valid_utf8(text)) << text;
    }
}

TEST(Helpers, ComparisonFoldsOnlyAsciiLetters) {
    EXPECT_EQ(vemrakStricmp("MinLength", "MINLENGTH"), 0);
    EXPECT_NE(vemrakStricmp("\xC4", "\xE4"), 0);
    EXPECT_LT(vemrakStricmp("tif", "TIFF"), 0);
    EXPECT_EQ(vemrakStrnicmp("PDFium", "pdfX", 3), 0);
}

}  // namespace
}  // namespace vemrak
