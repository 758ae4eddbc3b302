/*
 * Checks how a pattern, a document number and a barcode value become the path of a split file. The
 * number is 3 throughout, and a refused pattern is turned into a fixed text, so that good and bad
 * patterns are compared as plain strings. Further tests cover the number added to a copy's name,
 * values that hold path separators, and values too long for a file name.
 */
#include "input/split/name_template.h"

#include <gtest/gtest.h>

namespace vemrak {
namespace {

std::string name_of(std::string_view pattern, std::string_view value) {
    const std::optional<SplitName> name = format_split_name(pattern, 3, value);
    return name ? name->path : "(refused)";
}

struct Case {
    const char *pattern, *value, *name;
};

void expect_names(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(name_of(c.pattern, c.value), c.name) << c.pattern << " with " << c.value;
}

TEST(NameTemplate, TakesPlaceholdersConversionsOrJustTheNumber) {
    expect_names({
        {"out_%d_%s.tif", "AB", "out_3_AB.tif"},
        {"%s-%s-%d%q%", "A", "A-A-3"},
        {"%s.tif", "100%n%s", "100%n%s.tif"},
        {"doc%03d.tif", "AB", "doc003.tif"},
        {"doc%03d_%.9s.tif", "AB/CD", "doc003_ABCD.tif"},
        {"100%%_%02lx_%-4.2s.pdf", "ABC", "100%_03_AB  .pdf"},
        {"%i_%.3s.tif", "aé€", "3_aé.tif"},
        {"%i_%.5s.tif", "aé€", "3_aé.tif"},
        {"page.tif", "AB", "page3.tif"},
        {"v1.0/page.tiff", "", "v1.0/page3.tiff"},
        {"archive", "", "archive3"},
        {"%s.tif", "", "3.tif"},
        {"%s_%s.tif", "", "3_3.tif"},
        {"%d_%s.tif", "", "3_.tif"},
    });
}

// A dot in a folder's name starts no extension, so "v1.0/page" gets its number at the end.
TEST(NameTemplate, CopyNumberGoesBeforeTheExtensionOfTheFileName) {
    const struct {
        const char *path, *copy;
    } kCases[] = {
        {"out/X.tif", "out/X_2.tif"},   {"a.b.tiff", "a.b_2.tiff"}, {"v1.0/page", "v1.0/page_2"},
        {"v1.0\\page", "v1.0\\page_2"}, {"archive", "archive_2"},
    };
    for (const auto& c : kCases) EXPECT_EQ(copy_name(c.path, 2), c.copy) << c.path;
}

TEST(NameTemplate, RefusesWhatPrintfCouldNotFormat) {
    for (const char* pattern : {"%n.tif", "%5s.tif", "%02d%02d.tif", "%02d%3s%3s.tif", "%f.tif", "%*i.tif", "%2$i.tif",
                                "%02d%ls.tif", "%600i.tif", "%99999999999i.tif", "page%"}) {
        EXPECT_EQ(name_of(pattern, "AB"), "(refused)") << pattern;
    }
}

// Separators are dropped from the value, and a folder that would come out as ".." becomes "__",
// even when two values of "." build it together.
TEST(NameTemplate, ValueCannotLeaveTheFolder) {
    expect_names({
        {"out/%s.tif", "../..\\etc/x", "out/....etcx.tif"},
        {"out/%s/page.tif", "..", "out/__/page.tif"},
        {"out/%s/page.tif", "./.\n ", "out/__ /page.tif"},
        {"out/%s%s/page.tif", ".", "out/__/page.tif"},
        {"out/%.0i/%.2s/page.tif", "..A", "out/3/__/page.tif"},
        {"%s.tif", "C:x\r\n\x7F:stream", "Cxstream.tif"},
        {"%s/page.tif", "/", "3/page.tif"},
        {"%s/%d.tif", "/", "./3.tif"},
    });
}

TEST(NameTemplate, LongValueIsCutBetweenCharactersAndTheExtensionStays) {
    std::string value;
    while (value.size() < 4000) value += "é";
    // Each é takes two bytes, so 248 bytes are 124 whole characters. With "_3.tif" the file name
    // has 254 bytes, and one more é would make 256.
    EXPECT_EQ(name_of("out/%s_%d.tif", value), "out/" + value.substr(0, 248) + "_3.tif");
    EXPECT_LE(name_of("%s/%s/%s.tif", value).size(), kMaxTargetLength);
}

}  // namespace
}  // namespace vemrak
