/*
 * Scans one drawn label or symbol and reads the result back through the C getters, by index and
 * into caller buffers. Results stay in the session, so a scan has to come before the getters,
 * which count from 1. The buffer getters differ in argument order, return value and what they
 * leave behind on failure, and the tests pin these differences. The last test needs no session and
 * checks the conversion between UTF-8 and UTF-16 directly.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/utf16.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

using Edges = std::array<int, 4>;

TEST(ResultGetters, OutsideTheRangeNothingIsRead) {
    Session session;
    const VemrakSession handle = session.handle();
    ASSERT_EQ(session.scan(labelled_page("ONLY")).size(), 1U);
    // With one result, only index 1 exists. The large values probe the cut to 16 bits: 65536
    // becomes 0 and 32768 becomes -32768, both outside the range.
    for (const int index : {0, 2, -1, 65536, 32768}) {
        SCOPED_TRACE(index);
        char text[8];
        VemrakUtf16 units[8];
        // The sevens are markers: a failed call must leave all four outputs as they were.
        Edges edges = {7, 7, 7, 7};
        EXPECT_STREQ(mtGetBarString(handle, index), "");
        EXPECT_STREQ(mtGetBarStringType(handle, index), "");
        EXPECT_EQ(mtGetBarStringA(handle, index, text, 8), -1);
        EXPECT_EQ(mtGetBarStringW(handle, units, 8, index), -1);
        EXPECT_EQ(mtGetRawBarString(handle, index, text, 8), -1);
        EXPECT_EQ(mtGetBarStringPos(handle, index, &edges[0], &edges[1], &edges[2], &edges[3]), -1);
        EXPECT_EQ(edges, (Edges{7, 7, 7, 7}));
        for (const auto getter :
             {mtGetBarStringTlx, mtGetBarStringPage, mtGetBarStringDirection, mtGetBarCodeConfidence}) {
            EXPECT_EQ(getter(handle, index), -1);
        }
        // Unlike the other numeric getters, this one answers 1 for an index without a result, so
        // its value can't serve as a range check.
        EXPECT_EQ(mtGetBarStringQualityScore(handle, index), 1);
    }
    // 65537 keeps 1 in its low 16 bits and so reaches the first result.
    EXPECT_STREQ(mtGetBarString(handle, 65537), "ONLY");
}

TEST(ResultGetters, EdgesAndPageComeSinglyToo) {
    Session session;
    const VemrakSession handle = session.handle();
    const Barcode found = session.scan(labelled_page("EDGE")).at(0);
    EXPECT_EQ((Edges{mtGetBarStringTlx(handle, 1), mtGetBarStringTly(handle, 1), mtGetBarStringBrx(handle, 1),
                     mtGetBarStringBry(handle, 1)}),
              (Edges{found.left, found.top, found.right, found.bottom}));
    EXPECT_EQ(mtGetBarStringPage(handle, 1), 1);

    // The page is looked up when it is asked for: setting PageNo changes the answer without a new
    // scan, and even for an index that has no result.
    session.set("PageNo", 2);
    EXPECT_EQ(mtGetBarStringPage(handle, 1), 2);
    EXPECT_EQ(mtGetBarStringPage(handle, 99), 2);
}

TEST(ResultGetters, CopiesFitTheirBuffersExactlyOrFail) {
    Session session("<ReadPDF417>1</>");
    const VemrakSession handle = session.handle();
    const Image symbol = draw({.symbology = Symbology::kPdf417, .data = "caf\xE9"});
    ASSERT_EQ(values(session.scan(symbol)), Texts{"caf\xC3\xA9"});

    std::string text(6, '?');
    // The text is 5 bytes in UTF-8, since the accented letter takes two. With the terminator it
    // needs 6, and the return value leaves the terminator out.
    EXPECT_EQ(mtGetBarStringA(handle, 1, text.data(), 6), 5);
    EXPECT_STREQ(text.c_str(), "caf\xC3\xA9");
    // A buffer one byte short is still filled and terminated, here with 4 bytes, which cuts the
    // last character in half.
    EXPECT_EQ(mtGetBarStringA(handle, 1, text.data(), 5), -1);
    EXPECT_STREQ(text.c_str(), "caf\xC3");
    EXPECT_EQ(mtGetBarStringA(handle, 1, text.data(), 0), -1);

    std::vector<VemrakUtf16> units(5, '?');
    // Capacity counts UTF-16 units including the terminator: 4 + 1 = 5. Success is 0 here, not a
    // length.
    EXPECT_EQ(mtGetBarStringW(handle, units.data(), 4, 1), -1);
    EXPECT_EQ(mtGetBarStringW(handle, units.data(), 5, 1), 0);
    EXPECT_EQ(units, (std::vector<VemrakUtf16>{'c', 'a', 'f', 0xE9, 0}));

    std::string raw(5, '?');
    // A null buffer asks for the length. Raw data are the symbol's 4 bytes with no terminator, so
    // a buffer of 4 is enough and the fifth mark survives. A short buffer is left untouched,
    // unlike with the text getter.
    EXPECT_EQ(mtGetRawBarString(handle, 1, nullptr, 0), 4);
    EXPECT_EQ(mtGetRawBarString(handle, 1, raw.data(), 3), -1);
    EXPECT_EQ(raw, "?????");
    EXPECT_EQ(mtGetRawBarString(handle, 1, raw.data(), 4), 4);
    EXPECT_EQ(raw, "caf\xE9?");
}

TEST(Utf16, WellFormedTextSurvivesAndTheRestIsReplaced) {
    // One character each of 1, 2, 3 and 4 bytes; the last needs a surrogate pair in UTF-16.
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x84";
    EXPECT_EQ(platform::utf8_to_utf16(utf8), u"a\u00E9\u20AC\U0001F4C4");
    EXPECT_EQ(platform::utf16_to_utf8(u"a\u00E9\u20AC\U0001F4C4"), utf8);

    // In order: a stray continuation byte, a cut sequence, an overlong slash, an encoded
    // surrogate, a code point above U+10FFFF and a byte that UTF-8 never uses. Each becomes a
    // single replacement character, and the z after it must not be swallowed.
    for (const std::string broken : {"\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_EQ(platform::utf8_to_utf16(broken + "z"), u"\uFFFDz") << testing::PrintToString(broken);
    }
    // The low surrogate comes first, so the two don't form a pair and each is replaced on its own.
    EXPECT_EQ(platform::utf16_to_utf8(std::u16string{0xDC00, 0xD800, 'z'}), "\xEF\xBF\xBD\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace vemrak::test
