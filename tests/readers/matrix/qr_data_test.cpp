/*
 * Checks how the data codewords of a QR symbol become text, without drawing a symbol. QrBits packs
 * a bit stream by hand: add(value, width) appends a raw field and bytes() a whole byte segment.
 * text_of passes the codewords to qr_decode_data and keeps only the text, so a case states a
 * stream, its options and the UTF-8 expected. The last test looks up Shift_JIS codes directly.
 */
#include "readers/matrix/qr_data.h"

#include <gtest/gtest.h>

#include "readers/matrix/double_byte.h"
#include "tests/readers/matrix/qr_bits.h"

namespace vemrak::test {
namespace {

// A refused message gives nullopt, not an empty text. The version decides how wide the count
// fields are, so a stream must be written with the widths of the version passed here.
std::optional<std::string> text_of(const QrBits& bits, const QrTextOptions& options = {}, int version = 1) {
    const std::optional<QrMessage> message = qr_decode_data(bits.codewords(), QrModel::k2, version, options);
    return message ? std::optional(message->text) : std::nullopt;
}

TEST(QrData, ByteSegmentsAreReadInTheFirstCharacterSetThatFits) {
    const struct {
        const char* name;
        int byteMode;
        std::string bytes;
        // In UTF-8, except that a zero byte appears as C0 80. The byte 5C stays a backslash as
        // ASCII but becomes a yen sign in Shift_JIS.
        std::string text;
    } cases[] = {
        {"ASCII keeps its backslash and tilde", 2, "C:\\~a", "C:\\~a"},
        {"UTF-8", 2, "café", "café"},
        {"Latin-1 as the last resort", 2, "caf\xE9", "café"},
        {"a zero byte", 2, std::string("a\0b", 3), "a\xC0\x80\x62"},
        {"Shift_JIS", 2, "\x93\xFA\x96\x7B\\", "日本¥"},
        {"Shift_JIS is not tried", 0, "\x93\xFA", "\xC2\x93ú"},
        {"high lead bytes are not taken for Shift_JIS", 2, "\xE9\x61", "éa"},
        {"unless it is demanded", 6, "\xE0\x40\xB1", "漾ｱ"},
        {"Big5", 3, "a\xA4\xA4\xA4\xE5", "a中文"},
        {"GBK", 4, "a\xD6\xD0\xCE\xC4", "a中文"},
        {"GBK before Big5", 1, "\xD6\xD0", "中"},
        {"Big5 before GBK", 5, "\xA4\xA4", "中"},
        {"a last byte without its trail byte is not lost", 7, "caf\xE9", "café"},
        {"a pair without a character", 8, "\xD6\xD0\xE9 ", "ÖÐé "},
        {"hexadecimal dump", 10, "\xAB", "401AB0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(QrBits().bytes(c.bytes), {.byteMode = c.byteMode}), c.text) << c.name;

    EXPECT_EQ(text_of(QrBits().bytes("é"), {.autoUtf8 = false}), "Ã©");
}

TEST(QrData, ASegmentOfPlainAsciiDoesNotRuleOutADoubleByteSet) {
    EXPECT_EQ(text_of(QrBits().bytes("no. ").add(1, 4).add(1, 10).add(7, 4).bytes("\x93\xFA")), "no. 7日");
    EXPECT_EQ(text_of(QrBits().bytes("\xD6\xD0").bytes("a"), {.byteMode = 4}), "中a");
}

TEST(QrData, HeadersAddNothingToTheText) {
    EXPECT_EQ(text_of(QrBits().add(5, 4).bytes("01%")), "01%") << "FNC1";
    // A leading binary 10 marks a two-byte designator with 14 bits for the number, a leading 110
    // one of three bytes with 21.
    EXPECT_EQ(text_of(QrBits().add(7, 4).add(0x8000 | 899, 16).bytes("a")), "a") << "two-byte ECI";
    EXPECT_EQ(text_of(QrBits().add(7, 4).add(0xC00000 | 811799, 24).bytes("a")), "a") << "three-byte ECI";
    EXPECT_EQ(text_of(QrBits().add(7, 4).add(20, 8).bytes("\xE0\x40\xB1")), "漾ｱ") << "the ECI of Shift_JIS";
    EXPECT_EQ(text_of(QrBits().bytes("a").add(9, 4).add(1, 8).bytes("b")), "a") << "an unknown mode ends the text";
}

TEST(QrData, KanjiCanStayInShiftJis) {
    // Kanji are packed in 13 bits: 0x0D9F is 0x12 * 0xC0 + 0x1F, and 0x121F + 0x8140 gives the
    // Shift_JIS code 0x935F, 点. Unconverted, the bytes 93 5F E4 AA come out as one character each.
    const QrBits kanji = QrBits().add(8, 4).add(2, 8).add(0x0D9F, 13).add(0x1AAA, 13);
    EXPECT_EQ(text_of(kanji), "点茗");
    EXPECT_EQ(text_of(kanji, {.kanjiToUtf8 = false}), "\xC2\x93_äª");
}

TEST(QrData, MalformedSegmentsGiveNoText) {
    const struct {
        const char* name;
        // The values out of range still fit their fields: 45 * 45 is one above the greatest pair,
        // 44 * 45 + 44. The kanji 0x3F unpacks to 0x817F, which has no character.
        QrBits bits;
    } cases[] = {
        {"three digits above 999", QrBits().add(1, 4).add(3, 10).add(1000, 10)},
        {"two digits above 99", QrBits().add(1, 4).add(2, 10).add(100, 7)},
        {"one digit above 9", QrBits().add(1, 4).add(1, 10).add(10, 4)},
        {"an alphanumeric pair beyond the table", QrBits().add(2, 4).add(2, 9).add(45 * 45, 11)},
        {"an alphanumeric character beyond the table", QrBits().add(2, 4).add(1, 9).add(45, 6)},
        {"a kanji that does not exist", QrBits().add(8, 4).add(1, 8).add(0x3F, 13)},
        {"fewer bytes than counted", QrBits().add(4, 4).add(3, 8).add(0x6162, 16)},
        {"a count cut short", QrBits().add(1, 4)},
        {"an ECI cut short", QrBits().add(7, 4).add(0xC0, 8)},
        {"a sequence header cut short", QrBits().add(3, 4).add(0, 8)},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.bits), std::nullopt) << c.name;
}

TEST(QrData, ATextBeyondTheLimitIsRefusedNotCut) {
    const auto zeros = [](int count) {
        QrBits bits = QrBits().add(1, 4).add(count, 14);
        // Both counts below take 1362 groups, so their streams differ in the count field alone.
        for (int i = 0; i < count; i += 3) bits.add(0, 10);
        return text_of(bits, {}, 40);
    };
    EXPECT_EQ(zeros(4085), std::string(4085, '0'));
    EXPECT_EQ(zeros(4086), std::nullopt);
}

TEST(DoubleByte, ShiftJisHasItsVendorAndJisX0213Rows) {
    constexpr std::pair<int, int> kCases[] = {
        {0x5C, 0xA5},     {0xDF, 0xFF9F},    {0x8140, 0x3000},     {0x81F0, 0xC5},         {0xEEED, 0x3000},
        {0xF040, 0xE000}, {0xFCF4, 0x2A6B2}, {0x80, kNoCharacter}, {0x817F, kNoCharacter}, {0xFD40, kNoCharacter},
    };
    for (const auto& [code, codePoint] : kCases) EXPECT_EQ(_vk_sjis_to_unicode(code), codePoint) << std::hex << code;
}

}  // namespace
}  // namespace vemrak::test
