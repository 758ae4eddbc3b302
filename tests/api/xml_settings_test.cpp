/*
 * Loads settings into sessions as bare keys, as whole documents or from files, then checks them
 * through getters, scans and exports. The helpers section and document wrap keys into the full
 * form, and exported goes the other way by writing a session to a temporary file and reading that
 * back. Sessions start with a minimum length of 4, so a 4 after a load means that the key did not
 * take effect. A document may hold several sections, and each one becomes a block of settings with
 * its own page number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "api/session.h"
#include "tests/support/files.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr int kQuiet = 1;

std::string document(const std::string& sections) {
    return "<xml version='1.0' encoding='iso-8859-1'>\r\n<VemrakBarcode>" + sections + "</VemrakBarcode></xml>";
}

std::string section(const std::string& keys) {
    return "<Properties>" + keys + "</Properties>";
}

std::string exported(const Session& session) {
    const TemporaryFolder folder;
    EXPECT_EQ(mtExportXMLSettings(session.handle(), folder.file("settings.xml").c_str()), 1);
    return read_file(folder.file("settings.xml"));
}

// The name in a closing tag is not compared, so </> and </Other> both end a value. A number is
// read from the front of its text and kept in 16 signed bits: 65535 becomes 65535 - 65536 = -1. A
// value may have 511 characters, here the 7 and 510 blanks; one more fails the load.
TEST(XmlSettings, Syntax) {
    const struct {
        const char* name;
        std::string text;
        int result;
        int minLength;
    } cases[] = {
        {"bare keys in any case", "<minlength> +12 chars</>", 1, 12},
        {"the empty form", "<MinLength />", 1, 0},
        {"16 bits are kept", "<MinLength>65535</>", 1, -1},
        {"a comment", "<Comment>7</Comment><MinLength>7</Other>", 1, 7},
        {"a space in a key", "<MinLength >7</>", 0, 4},
        {"a setting without a key", "<Rotation>1</>", 0, 4},
        {"keys before a failure stay", "<MinLength>7</><Unknown>1</><MinLength>8</>", 0, 7},
        {"a value without an end", "<MinLength>7", 0, 4},
        {"511 characters", "<MinLength>7" + std::string(510, ' ') + "</>", 1, 7},
        {"512 characters", "<MinLength>7" + std::string(511, ' ') + "</>", 0, 4},
        {"tags outside the sections", document("<Unknown>" + section("<MinLength>7</>") + "<MinLength>8</>"), 1, 7},
        {"text after the root", document("") + section("<MinLength>7</>"), 1, 4},
        {"an overlong tag ends the text", document(section('<' + std::string(512, 'x') + "><MinLength>7</>")), 1, 4},
    };
    for (const auto& [name, text, result, minLength] : cases) {
        // Each case needs a new session, because keys read before a failure stay set.
        const Session session;
        EXPECT_EQ(mtLoadXMLSettings(session.handle(), text.c_str(), kQuiet), result) << name;
        EXPECT_EQ(mtGetMinLength(session.handle()), minLength) << name;
    }
}

TEST(XmlSettings, SecondKeysAndEntities) {
    // Decoding runs once: &AMP;lt; becomes &lt; and is not decoded again to a less-than sign. The
    // numeric entity is left as text, and the blanks around the value are dropped.
    const Session session("<1DLenient>1</><PDF417ChannlMode>2</><Pattern> a&AMP;lt;&quot;&apos;&gt;&#1; </>");
    EXPECT_EQ(mtGetCode128Lenient(session.handle()), 1);
    EXPECT_EQ(mtGetPdf417ChannelMode(session.handle()), 2);
    EXPECT_STREQ(mtGetPattern(session.handle()), "a&lt;\"'>&#1;");
}

// With fewer than three numbers, or other separators, nothing changes from 4, 5, 5. With three,
// each is judged alone: in 0,50,100 only the 50 is taken, which gives 4, 50, 5.
TEST(XmlSettings, DataMatrixParamsNeedAllThreeNumbers) {
    constexpr std::pair<const char*, held::Triple> kCases[] = {
        {"10, 20,+30", {10, 20, 30}}, {"0,50,100", {4, 50, 5}}, {"99999999999,-1,9", {4, 5, 9}},
        {"10,20", {4, 5, 5}},         {"10;20;30", {4, 5, 5}},
    };
    for (const auto& [text, expected] : kCases) {
        const Session session(std::string("<DataMatrixParams>") + text + "</>");
        EXPECT_EQ(session.handle()->engine->settings->DataMatrixParams, expected) << text;
    }
}

TEST(XmlSettings, SectionsGivePagesSettingsOfTheirOwn) {
    const TemporaryFolder folder;
    const std::string path = folder.file("pages.tif");
    write_tiff(path, {labelled_page("A-1"), labelled_page("A-22"), labelled_page("B-1"), labelled_page("B-22")});
    // Each section starts from the settings of the one before. B-1 has three characters and is
    // read because the minimum of 3 carries over, while A-22 on page 2 is left out because the
    // pattern ^B carries over to the third section.
    Session session(document(section("<MinLength>3</><PageNo>1</>") + section("<PageNo>3</><Pattern>^B</>") +
                             section("<PageNo>2</>")));
    EXPECT_EQ(values(session.scan_file(path)), (Texts{"A-1", "B-1"}));

    mtSetPageNo(session.handle(), 2);  // of the first block
    EXPECT_EQ(values(session.scan_file(path)), (Texts{"A-22", "B-1"}));

    // A load that cannot open its file leaves the blocks as they were, so two pages still give a
    // value.
    EXPECT_EQ(mtLoadXMLSettings(session.handle(), folder.file("missing.xml").c_str(), kQuiet), 0);
    EXPECT_EQ(session.scan_file(path).size(), 2U);
    // A load that succeeds drops the further blocks even if it sets nothing. The first one stays,
    // with its page number 2.
    EXPECT_EQ(values(session.load("<Comment/>").scan_file(path)), Texts{"A-22"});
}

TEST(XmlSettings, AnExportedFileLoadsBack) {
    const Session session(document(
        section("<Contrast>-255</><MinLength>-1</><TimeOut>100000</><Pattern>&lt;a&amp;</><PdfPassword>secret</>") +
        section("<PageNo>2</><MaxThreads>7</>")));
    const std::string text = exported(session);
    EXPECT_THAT(text, StartsWith("<xml version='1.0' encoding='iso-8859-1'>\n\t<VemrakBarcode>\n\t\t<Properties>\n"
                                 "\t\t\t<AllowDuplicateValues>1</AllowDuplicateValues>\n"));
    // Four lines open and close the two outer elements. Each of the two blocks has two lines of
    // its own and 120 settings, so the total is 4 + 2 * 122 = 248.
    EXPECT_EQ(std::ranges::count(text, '\n'), 4 + 2 * (2 + 120));
    for (const char* line : {"<Contrast>-255<", "<MinLength>65535<", "<TimeOut>100000<", "<Pattern>&lt;a&amp;<",
                             "<PageNo>0<", "<PageNo>2<"}) {
        EXPECT_THAT(text, HasSubstr(line));
    }
    // The password is never written, so a session loaded from the export lacks it. The round trip
    // below still gives equal texts, since neither export contains it.
    EXPECT_THAT(text, Not(HasSubstr("secret")));
    EXPECT_EQ(mtGetPageNo(session.handle()), 0);

    const TemporaryFolder folder;
    write_file(folder.file("settings.xml"), text);
    EXPECT_EQ(exported(Session(folder.file("settings.xml"))), text);
}

TEST(XmlSettings, OnlyTextMayLackTheRoot) {
    const TemporaryFolder folder;
    write_file(folder.file("bare.xml"), "<MinLength>7</>");
    // The same keys load when passed as text. The temporary session lives until the end of the
    // full expression, so its handle is valid throughout the call.
    EXPECT_EQ(mtLoadXMLSettings(Session().handle(), folder.file("bare.xml").c_str(), kQuiet), 0);
}

}  // namespace
}  // namespace vemrak::test
