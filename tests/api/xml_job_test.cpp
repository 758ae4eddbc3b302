// Batch jobs and results files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr int kQuiet = 1;
constexpr const char* kCsvHeader =
    "Folder,File Name,Count,Index,Error,ID,Value,Type,Hits,Page,Direction,TopLeftX,TopLeftY,BottomRightX,BottomRightY";

// A newline at the end of the file adds no empty line, so the rows can be compared one for one.
Texts lines_of(const std::string& path) {
    Texts lines;
    std::istringstream text(read_file(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// Jobs change the current folder, so each test runs in one of its own.
class XmlJob : public testing::Test {
protected:
    // The members are ready before this body runs, so home already holds the old folder. The
    // destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time that goes.
    XmlJob() { fs::current_path(folder.path()); }
    ~XmlJob() override { fs::current_path(home); }

    // The job lies one level below the current folder, so that paths beside the job and paths from
    // the current folder can be told apart. The file element after the process element must be
    // ignored: if it were scanned, the exact row lists below would not match.
    int run(const std::string& children, const std::string& results, const std::string& settings = "") {
        fs::create_directory("jobs");
        write_file("jobs/job.xml", "<VemrakBarcode><Properties>" + settings + "</Properties><process>" + children +
                                       "</process><file>ignored.tif</file></VemrakBarcode>");
        return mtProcessXML(session.handle(), "jobs/job.xml", results.c_str(), kQuiet);
    }

    // The start of a CSV row.
    static auto row(const fs::path& where, const std::string& rest) {
        // Callers give only the columns they care about, since hits and positions depend on the
        // drawn label.
        return StartsWith('"' + where.string() + "\"," + rest);
    }

    // Must stay above folder and be set before the constructor's body, which changes the current
    // folder.
    const fs::path home = fs::current_path();
    const TemporaryFolder folder;
    Session session;
};

// Rows come out grouped by extension, not sorted by name: 0.jpeg is last. The folder named
// nested.tif and the PNG get no row, an unreadable file gets count 0 and error -1, and a page
// without a barcode gets count 0 and error 0. The folder that does not exist adds no row to the
// CSV, and the job still returns 1.
TEST_F(XmlJob, EveryFileOfAFolderGetsItsOwnValueOrError) {
    fs::create_directories("inbox/nested.tif");
    write_tiff("inbox/a.TIF", {labelled_page("\"HI\", X"), labelled_page("PAGE-2")});
    write_file("inbox/b.tif", "II*");
    write_tiff("inbox/c.tiff", {blank_page()});
    write_file("inbox/d.bmp", bmp_bytes(labelled_page("BMP1")));
    write_file("inbox/e.bmp", "BM");
    write_file("inbox/0.jpeg", jpeg_bytes(labelled_page("JPEG")));
    write_file("inbox/f.png", png_bytes(labelled_page("UNLISTED")));
    const fs::path inbox = fs::canonical("inbox");

    ASSERT_EQ(run("<folder id=\"in\">inbox</folder><folder>missing</folder>", "out.CSV"), 1);
    EXPECT_THAT(lines_of(folder.file("out.CSV")),
                ElementsAre(kCsvHeader, row(inbox, R"("a.TIF",2,1,0,"in","""HI"", X","CODE128",)"),
                            row(inbox, R"("a.TIF",2,2,0,"in","PAGE-2","CODE128",)"),
                            row(inbox, R"("b.tif",0,1,-1,"in",,,,,,,,,)"),
                            row(inbox, R"("c.tiff",0,1,0,"in",,,,,,,,,)"), row(inbox, R"("d.bmp",1,1,0,"in","BMP1")"),
                            row(inbox, R"("e.bmp",0,1,-1,"in",,)"), row(inbox, R"("0.jpeg",1,1,0,"in","JPEG")")));
    // The job leaves the process in the last folder it could enter, which is why the results are
    // read back by their full path.
    EXPECT_EQ(fs::current_path(), inbox);
}

// The first file is found beside the job and reported under "jobs". The folder element then moves
// the process to jobs/first, so the second is reported under the full path. Blanks around a name
// are dropped and its entities decoded, while an id in single quotes keeps them.
TEST_F(XmlJob, RelativePathsAreFoundBesideTheJobEvenAfterAFolder) {
    fs::create_directories("jobs/first");
    write_tiff("jobs/a&b.tif", {labelled_page("BESIDE")});
    const fs::path jobs = fs::canonical("jobs");

    ASSERT_EQ(run("<File id='7'>a&amp;b.tif</File><folder>first</folder><filename> a&amp;b.tif </filename>", "out.csv"),
              1);
    EXPECT_THAT(lines_of(folder.file("out.csv")),
                ElementsAre(kCsvHeader, row("jobs", R"("a&b.tif",1,1,0,"'7'","BESIDE")"),
                            row(jobs, R"("a&b.tif",1,1,0,,"BESIDE")")));
}

TEST_F(XmlJob, DamagedFileGetsItsValuesAndTheWarning) {
    fs::create_directory("jobs");
    std::string damaged = tiff_bytes({{labelled_page("KEPT")}, {labelled_page("LOST")}});
    // The first page's link now points to the offset just past the last byte, where no page can be
    // read. The value of page 1 must survive, with the warning 1035 in the same row.
    relink_tiff_page(damaged, 0, static_cast<uint32_t>(damaged.size()));
    write_file("jobs/damaged.tif", damaged);

    ASSERT_EQ(run("<file>damaged.tif</file>", "out.csv"), 1);
    EXPECT_THAT(lines_of(folder.file("out.csv")),
                ElementsAre(kCsvHeader, row("jobs", R"("damaged.tif",1,1,1035,,"KEPT")")));
}

TEST_F(XmlJob, WritesXmlWithTheJobsSettings) {
    write_tiff("a.tif", {blank_page(), labelled_page("<&>")});
    // A separate session with the same settings supplies the hits and corners to expect. Page 1 is
    // blank, so the barcode's page is 2.
    const Barcode found = Session("<MinLength>3</>").scan_file("a.tif").at(0);
    write_tiff("before.tif", {labelled_page("BEFORE")});
    // Gives the session an earlier result, which must show up neither in the XML nor in the
    // session after the job.
    session.scan_file("before.tif");

    ASSERT_EQ(run("<file id=A7>./a.tif</file><folder>no&amp;where</folder>", "out.csvx", "<MinLength>3</>"), 1);
    const auto number = [](const std::string& tag, int value) {
        return "\t\t\t\t<" + tag + '>' + std::to_string(value) + "</" + tag + ">\n";
    };
    EXPECT_EQ(read_file("out.csvx"),
              "<xml version='1.0' encoding='iso-8859-1'>\n\t<VemrakBarcode>\n\t\t<Result>\n"
              "\t\t\t<Folder>.</Folder>\n\t\t\t<FileName>a.tif</FileName>\n\t\t\t<Count>1</Count>\n"
              "\t\t\t<Error>0</Error>\n\t\t\t<ID>A7</ID>\n\t\t\t<Barcode>\n"
              "\t\t\t\t<Value>&lt;&amp;&gt;</Value>\n\t\t\t\t<Type>CODE128</Type>\n" +
                  number("Hits", found.hits) + number("Page", 2) + number("Direction", 1) +
                  number("TopLeftX", found.left) + number("TopLeftY", found.top) + number("BottomRightX", found.right) +
                  number("BottomRightY", found.bottom) +
                  "\t\t\t</Barcode>\n\t\t</Result>\n"
                  "\t\t<Result>\n\t\t\t<Folder>no&amp;where</Folder>\n\t\t\t<Error>-1</Error>\n\t\t</Result>\n"
                  "\t</VemrakBarcode>\n</xml>\n");
    // Settings given in the job stay in the session after it has run.
    EXPECT_EQ(mtGetMinLength(session.handle()), 3);
    EXPECT_STREQ(mtGetBarString(session.handle(), 1), "");
}

// A job that cannot be read creates no results file. An overlong name or an unknown setting fails
// later, when the results file has already been created, so that file exists but is empty.
TEST_F(XmlJob, FailsOnWhatItCannotReadOrWrite) {
    EXPECT_EQ(mtProcessXML(session.handle(), "missing.xml", "out.xml", kQuiet), 0);
    EXPECT_FALSE(fs::exists("out.xml"));
    EXPECT_EQ(run("", "missing/out.xml"), 0);
    EXPECT_EQ(run("<file>" + std::string(512, 'x') + "</file>", "out.xml"), 0);
    EXPECT_EQ(run("<file>a.tif</file>", "out.xml", "<Unknown>1</>"), 0);
    EXPECT_EQ(read_file("out.xml"), "");
}

// Four saves give the CSV one header and four rows, while the XML holds the last result only. A
// scan from memory has no folder or name: its CSV row starts with two empty columns, and its XML
// result starts at Count.
TEST_F(XmlJob, SavedResultsAreAppendedToCsvAndReplaceXml) {
    write_tiff("a.tif", {labelled_page("TIFF")});
    write_file("b.bmp", bmp_bytes(labelled_page("BMP1")));
    write_file("c.gif", "GIF89a");
    const auto save = [&] {
        for (const char* path : {"out.csv", "out.xml"}) EXPECT_EQ(mtSaveResults(session.handle(), path), 1);
    };
    for (const char* path : {"./a.tif", "./b.bmp", "./c.gif"}) {
        mtScanBarCode(session.handle(), path);
        save();
    }
    session.scan(labelled_page("MEMORY"));
    save();

    EXPECT_THAT(lines_of("out.csv"),
                ElementsAre(kCsvHeader, row(".", R"("a.tif",1,1,0,,"TIFF")"), row(".", R"("b.bmp",1,1,0,,"BMP1")"),
                            row(".", R"("c.gif",0,1,-1,,,)"), StartsWith(R"(,,1,1,0,,"MEMORY")")));
    EXPECT_THAT(read_file("out.xml"), HasSubstr("<VemrakBarcode>\n\t\t<Result>\n\t\t\t<Count>1</Count>\n"));
}

}  // namespace
}  // namespace vemrak::test
