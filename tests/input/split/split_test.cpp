/*
 * Moves pages between TIFF and PDF files, by exporting ranges and by splitting during a scan, and
 * checks the results with outside programs and a second scan. Pages from draw_pages carry their
 * index in their width and their letters as barcodes, so a written file reveals which source pages
 * it holds and in what order. Export remembers the letters of the last source in sourceLetters, so
 * a check must run before the next source is written. Split reuses those checks for files that a
 * scanning session writes. The commands qpdf, pdfinfo and tiffinfo must be installed.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/pdf.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

namespace fs = std::filesystem;

// A page is known in every file by its width, at 72 dots per inch.
constexpr int kFirstWidth = 400, kWidthStep = 8, kHeight = 320, kRowHeight = 150;
// Nested loops over this array cover all four directions between the two formats. The dot belongs
// to the string, because it is appended to file names and cut off again by its length.
constexpr const char* kKinds[] = {".tif", ".pdf"};

// One letter for each barcode of a page, from the top down.
std::vector<Image> draw_pages(const Texts& letters) {
    std::vector<Image> pages;
    for (const std::string& ofPage : letters) {
        // The size before the page is added is the page's index, so widths run 400, 408, 416 and
        // so on. A page with an empty string still gets its own width and stays blank.
        Image page(kFirstWidth + kWidthStep * static_cast<int>(pages.size()), kHeight);
        for (size_t i = 0; i < ofPage.size(); ++i) {
            // "AB" puts AAAA at the top and BBBB 150 dots below. With a height of 320 there is
            // room for two rows, as a third would begin at 300.
            page.paste(draw({.data = std::string(4, ofPage[i]), .heightModules = 25}), 10,
                       kRowHeight * static_cast<int>(i));
        }
        pages.push_back(page);
    }
    return pages;
}

class Export : public testing::Test {
protected:
    // At 72 dots per inch a pixel is one PDF point, so the width that pdfinfo prints in points is
    // the pixel width that pages_in decodes.
    void SetUp() override { vkLoadXMLSettings("<PdfDpi>72</>", /*quiet*/ 1); }

    // Returns a path that is fixed for each kind, so a second source of the same kind overwrites
    // the first. The name holds characters outside ASCII so that the path handling is tested along
    // with the pages.
    std::string write_source(const std::string& kind, const Texts& letters) {
        sourceLetters = letters;
        const std::string path = sources.file("Stapel-ü文" + kind);
        std::vector<PdfPage> pages;
        for (const Image& image : draw_pages(letters)) pages.push_back({image});
        kind == ".pdf" ? write_file(path, pdf_document(pages))
                       : write_tiff(path, draw_pages(letters), Depth::kBlackAndWhite, 72);
        return path;
    }

    // Joins stderr to stdout so that pages_in finds warnings in the text it gets back. A non-zero
    // exit status fails the test but still returns the text. The output goes to `sources` because
    // some tests count what lies in `targets`. The command reaches the shell unquoted, so its
    // paths must not contain spaces or shell characters.
    std::string output_of(const std::string& command) {
        const std::string output = sources.file("output.txt");
        EXPECT_EQ(std::system((command + " >" + output + " 2>&1").c_str()), 0) << command << ": " << read_file(output);
        return read_file(output);
    }

    // The source's pages that a file holds, as "234", in the eyes of other programs.
    std::string pages_in(const std::string& path) {
        const bool pdf = path.ends_with(".pdf");
        // pdfinfo may list the pages of a document with a broken structure; qpdf reports the
        // damage through its exit status, which output_of checks.
        if (pdf) output_of("qpdf --check " + path);
        // Only with a page range does pdfinfo print one size for each page, and -D makes tiffinfo
        // read the image data too, not just the tags.
        const std::string listing = output_of((pdf ? "pdfinfo -l 99 " : "tiffinfo -D ") + path);
        EXPECT_EQ(listing.find("Warning"), std::string::npos) << listing;
        // The digit before " size:" ties the match to lines for single pages, such as "Page 3
        // size: 416 x 320 pts". Only the width is captured.
        static const std::regex kWidth(R"((?:\d size: +|Image Width: )(\d+))");
        std::string pages;
        for (std::sregex_iterator match(listing.begin(), listing.end(), kWidth), end; match != end; ++match) {
            // A width of 416 gives (416 - 400) / 8 = 2. Indices must stay below 10, since
            // expect_barcodes_of takes each character of the string as one page.
            pages += std::to_string((std::stoi((*match)[1]) - kFirstWidth) / kWidthStep);
        }
        return pages;
    }

    // Scans the file again: it holds the barcodes of the source's pages `pages`, such as "23", on their own pages and
    // where they were drawn, so that a page turned over or round, or of the wrong polarity, shows.
    void expect_barcodes_of(const std::string& path, const std::string& pages) {
        // With the letters {"A", "B", "", "D"} and the pages "23", the first page of the file is
        // blank and the second must hold D, so `expected` becomes {"2:DDDD"}.
        Texts expected, found;
        for (size_t i = 0; i < pages.size(); ++i) {
            for (const char letter : sourceLetters.at(pages[i] - '0')) {
                expected.push_back(std::to_string(i + 1) + ':' + std::string(4, letter));
            }
        }
        for (const Barcode& barcode : Session("<PdfDpi>72</><MaxBarcodesPerPage>0</>").scan_file(path)) {
            // The barcode's page number counts from 1 within the new file, and `pages` leads from
            // there to the source page. A letter that is not on that page makes find return npos,
            // which becomes row -1, and then the position check below fails.
            const int row = static_cast<int>(sourceLetters.at(pages.at(barcode.page - 1) - '0').find(barcode.value[0]));
            EXPECT_TRUE(barcode.left < kFirstWidth / 2 && barcode.top >= kRowHeight * row &&
                        barcode.bottom < kRowHeight * (row + 1))
                << barcode << " in " << path;
            found.push_back(std::to_string(barcode.page) + ':' + barcode.value);
        }
        // Sorting makes the order in which barcodes were found irrelevant, while a missing,
        // additional or doubled one still shows.
        std::ranges::sort(expected);
        std::ranges::sort(found);
        EXPECT_EQ(found, expected) << path;
    }

    // Page numbers count from 0 and both ends are included; a `last` of -1 means through to the
    // end. The result is 0 on success and -1 on failure. Without `append` an existing target is
    // replaced.
    static int export_pages(const std::string& from, const std::string& to, int first, int last, bool append = false) {
        return quilmarthFilerHelperC(from.c_str(), to.c_str(), first, last, append);
    }

    // Only exports and the files prepared as targets go into `targets`, so its listing also
    // reveals leftovers.
    TemporaryFolder sources, targets;
    Texts sourceLetters;  // of the last source written
};

// The target grows step by step: pages 2 and 3 are appended to a file that does not exist yet,
// then the whole source, which gives "23" + "0123". The failing calls that follow ask for
// replacement, yet must leave this content as it was.
TEST_F(Export, RangesAreCutAppendedAndReplacedInEveryDirection) {
    for (const char* from : kKinds) {
        for (const std::string to : kKinds) {
            SCOPED_TRACE(from + to);
            const std::string source = write_source(from, {"A", "B", "", "D"}), target = targets.file("Ziel-é文" + to);
            // Comparing `from` directly would compare pointers, not text.
            const bool fromPdf = std::string_view(from) == ".pdf";
            fs::remove(target);
            // A PDF document keeps the pages there are, and says that the others are missing.
            EXPECT_EQ(export_pages(source, target, 2, 99, /*append*/ true), fromPdf ? -1 : 0);
            EXPECT_EQ(vkGetLastError(), fromPdf ? VEMRAK_ERROR_PDF_PAGE : 0);
            EXPECT_EQ(quilmarthFilerHelperB(source.c_str(), target.c_str()), 0);
            EXPECT_EQ(vkGetLastError(), 0);
            // Pages 4 and 5 both lie behind the last index, 3. Unlike the range 2 to 99 above,
            // nothing in this one can be exported.
            EXPECT_EQ(export_pages(source, target, 4, 5), -1);
            EXPECT_EQ(vkGetLastError(), fromPdf ? VEMRAK_ERROR_PDF_PAGE : VEMRAK_ERROR_EXPORT_FIRST_PAGE);
            EXPECT_EQ(export_pages(source, target, 2, 1), -1);
            EXPECT_EQ(export_pages(sources.file(std::string("missing") + from), target, 0, 0), -1);
            EXPECT_EQ(pages_in(target), "230123");
            expect_barcodes_of(target, "230123");

            EXPECT_EQ(export_pages(source, target, 1, -1), 0);
            EXPECT_EQ(pages_in(target), "123");
            expect_barcodes_of(target, "123");
        }
    }
    // One file for each target format is left after all four directions, so neither the successful
    // nor the failed exports left temporary files behind.
    EXPECT_EQ(targets.names().size(), 2u);
}

// The upper half of a 16 by 16 image is ink and the lower half paper. An inverted polarity or
// swapped colour channels on the way to PDF and back would change the two corner pixels that are
// compared.
TEST_F(Export, ColoursAndPolaritySurviveTheWayToPdfAndBack) {
    constexpr uint32_t kRed = 0xFF0000FF, kOpaqueWhite = 0xFFFFFFFF, kOpaqueBlack = 0xFF000000, kSide = 16;
    // Both greys come out as 0x33: four bits of value 3 scale to 3 * 255 / 15 = 51, and 0xCC with
    // white as zero is 255 - 204 = 51. The braces around '\0' give a string of one byte, whereas
    // the literal "\0" would give an empty one and the loop that fills a row would never end.
    const struct {
        uint16_t photometric, bits, samples;
        std::string rowOfInk, rowOfPaper;
        uint32_t ink;
    } kCases[] = {
        {PHOTOMETRIC_MINISWHITE, 1, 1, "\xFF", {'\0'}, kOpaqueBlack},
        {PHOTOMETRIC_MINISBLACK, 1, 1, {'\0'}, "\xFF", kOpaqueBlack},
        {PHOTOMETRIC_MINISBLACK, 4, 1, "\x33", "\xFF", 0xFF333333},
        {PHOTOMETRIC_MINISWHITE, 8, 1, "\xCC", {'\0'}, 0xFF333333},
        {PHOTOMETRIC_RGB, 8, 3, {'\xFF', 0, 0}, "\xFF", kRed},
    };
    const std::string source = sources.file("in.tif"), pdf = targets.file("out.pdf"), back = targets.file("back.tif");
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "photometric " << c.photometric << ", " << c.bits << " bits");
        TIFF* tiff = TIFFOpen(source.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, c.photometric);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0);
        for (uint32_t y = 0; y < kSide; ++y) {
            // 48 bytes fill a scanline of the widest case, 16 pixels of three bytes. The narrower
            // formats use only the beginning of the row.
            std::string row;
            while (row.size() < 3 * kSide) row += y < kSide / 2 ? c.rowOfInk : c.rowOfPaper;
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
        TIFFClose(tiff);

        ASSERT_EQ(export_pages(source, pdf, 0, 0), 0);
        ASSERT_EQ(export_pages(pdf, back, 0, 0), 0);
        std::vector<uint32_t> bottomUp(kSide * kSide);
        tiff = TIFFOpen(back.c_str(), "r");
        TIFFReadRGBAImage(tiff, kSide, kSide, bottomUp.data(), /*stop on error*/ 1);
        TIFFClose(tiff);
        // TIFFReadRGBAImage puts the bottom row first, so front() is a pixel of paper and back()
        // one of ink. Red sits in the lowest byte of a pixel and alpha in the highest, hence
        // 0xFF0000FF for red.
        EXPECT_EQ(bottomUp.front(), kOpaqueWhite);
        EXPECT_EQ(bottomUp.back(), c.ink);
    }
}

// 1700 dots at 200 per inch are 8.5 inches, or 612 points, and 2200 dots are 792 points. The
// second page has half of each, so a size taken from the first page for the whole document would
// show.
TEST_F(Export, PdfPageHasTheSizeOfTheTiffPageAtItsResolution) {
    const std::string source = sources.file("letter.tif"), target = targets.file("letter.pdf");
    write_tiff(source, {Image(1700, 2200), Image(850, 1100)}, Depth::kBlackAndWhite, 200);
    ASSERT_EQ(export_pages(source, target, 0, 1), 0);
    const std::string listing = output_of("pdfinfo -l 2 " + target);
    EXPECT_TRUE(std::regex_search(listing, std::regex("1 size: +612 x 792 pts[\\s\\S]+2 size: +306 x 396 pts")))
        << listing;
}

// The wrong password must fail before the right one succeeds on the same target. The checks then
// run with the password emptied, and pages_in hands none to its tools, so the exported file has to
// open without one.
TEST_F(Export, LockedDocumentOpensWithPdfPassword) {
    const std::string source = write_source(".pdf", {"A", "B"}), locked = sources.file("locked.pdf");
    ASSERT_EQ(std::system(("qpdf --encrypt sesame owner 256 -- " + source + " " + locked).c_str()), 0);
    for (const std::string to : kKinds) {
        const std::string target = targets.file("out" + to);
        vkLoadXMLSettings("<PdfPassword>wrong</>", /*quiet*/ 1);
        EXPECT_EQ(export_pages(locked, target, 1, 1), -1) << to;
        vkLoadXMLSettings("<PdfPassword>sesame</>", /*quiet*/ 1);
        EXPECT_EQ(export_pages(locked, target, 1, 1), 0) << to;
        vkLoadXMLSettings("<PdfPassword/>", /*quiet*/ 1);
        expect_barcodes_of(target, pages_in(target));
        EXPECT_EQ(pages_in(target), "1");
    }
}

TEST_F(Export, DestroysNothingThatItWasNotAskedToReplace) {
    // The NUL is added as a string of its own because a literal that begins with it would count as
    // empty. Behind "II*" it completes the signature of a little-endian TIFF, so the file looks
    // genuine at its start and fails only further in.
    const std::string kRescue = std::string(1, '\0') + " with pages that someone may yet rescue";
    for (const std::string kind : kKinds) {
        const std::string source = write_source(kind, {"A", "B"}), before = read_file(source);
        EXPECT_EQ(export_pages(source, source, 0, 0), -1);
        EXPECT_EQ(vkGetLastError(), VEMRAK_ERROR_EXPORT_TARGET);
        // A hard link is the source under another path, so comparing names is not enough to notice
        // it. The link's extension may also differ from the format of its content.
        for (const std::string linkKind : kKinds) {
            const std::string link = targets.file("link" + kind + linkKind);
            fs::create_hard_link(source, link);
            EXPECT_EQ(export_pages(source, link, 0, 0), -1);
        }
        EXPECT_EQ(read_file(source), before);

        const std::string cutShort = targets.file("cut.tif");
        write_tiff(cutShort, draw_pages({"C", "D"}));
        write_file(cutShort, read_file(cutShort).substr(0, fs::file_size(cutShort) - 100));  // the last page's tags
        // Appending has to read the existing document first. When that fails, the export must give
        // up without changing a byte of the target.
        for (const std::string& damaged : {cutShort, targets.file("damaged.tif"), targets.file("damaged.pdf")}) {
            if (damaged != cutShort) write_file(damaged, (damaged.ends_with("pdf") ? "%PDF-1.4" : "II*") + kRescue);
            const std::string content = read_file(damaged);
            EXPECT_EQ(export_pages(source, damaged, 0, 0, /*append*/ true), -1) << kind << damaged;
            // Comparing inside EXPECT_TRUE keeps binary content out of the failure message.
            EXPECT_TRUE(read_file(damaged) == content) << kind << damaged;
        }
    }
}

TEST_F(Export, TargetThatCannotBeWrittenIsAFailure) {
    for (const std::string to : kKinds) {
        // /dev/full can be opened, but writing to it fails for lack of space, so the error appears
        // only when data is written. The symbolic link provides the extension that selects the
        // format.
        fs::create_symlink("/dev/full", targets.file("full" + to));
        for (const char* from : kKinds) {
            const std::string source = write_source(from, {"A"});
            EXPECT_EQ(export_pages(source, targets.file("full" + to), 0, 0), -1) << from << to;
            EXPECT_EQ(export_pages(source, targets.file("no/folder" + to), 0, 0), -1) << from << to;
        }
    }
    // A name that consists of nothing but the extension is refused too.
    EXPECT_EQ(export_pages(write_source(".tif", {"A"}), targets.file(".TIF"), 0, 0), -1);
}

// Into a TIFF such a page goes as it stands, as unreadable there as in the source; into a PDF it cannot go.
TEST_F(Export, PageThatCannotBeDecodedIsCopiedAsItStandsOrFailsTheExportButNotThePagesAfterIt) {
    const std::string source = sources.file("damaged.tif");
    write_tiff(source, draw_pages({"A", "B", "C"}), Depth::kGrey, 72);
    TIFF* tiff = TIFFOpen(source.c_str(), "r");
    TIFFSetDirectory(tiff, 1);
    std::string file = read_file(source);
    // The strips of the middle page are overwritten in a copy of the file in memory. Its length
    // and the other pages stay as they are, so the offsets read from the open file remain valid.
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
        std::fill_n(&file[TIFFGetStrileOffset(tiff, strip)], TIFFGetStrileByteCount(tiff, strip), '\xFF');
    }
    TIFFClose(tiff);
    write_file(source, file);

    for (const std::string to : kKinds) {
        const std::string target = targets.file("out" + to);
        EXPECT_EQ(export_pages(source, target, 0, 2), to == ".tif" ? 0 : -1);
        // B is missing from either target, while C behind it has arrived even where the export
        // returned -1. For a TIFF, the count of three directories below shows that the damaged
        // page was copied and not dropped.
        EXPECT_EQ(values(Session("<MaxThreads>1</>").scan_file(target)), (Texts{"AAAA", "CCCC"})) << to;
        if (to == ".tif") {
            EXPECT_EQ(tiff_directories(read_file(target)).size(), 3U);
        }
        // An export of an intact page into the same target succeeds, so the earlier failure has no
        // lasting effect.
        EXPECT_EQ(export_pages(source, target, 2, 2), 0);
    }
}

// Each file that a scan writes is reduced to one string, its name without extension and the source
// pages in it, so a whole run compares as a list.
class Split : public Export {
protected:
    // The files written, as "2_AAAA:23".
    Texts split(const std::string& source, const std::string& kind, const std::string& settings,
                const std::string& pattern = "%d_%s") {
        // A new folder for each run keeps files of earlier runs out of the listing. It is declared
        // before the session and so outlives it.
        const TemporaryFolder folder;
        Session session(split_settings(folder, kind, settings, pattern));
        return split_with(session, folder, source, kind);
    }

    static std::string split_settings(const TemporaryFolder& folder, const std::string& kind,
                                      const std::string& settings, const std::string& pattern) {
        return "<PdfDpi>72</><TifSplitPath>" + folder.file(pattern + kind) + "</>" + settings;
    }

    // The scan itself writes the files, and it must end without an error even in modes that write
    // none. The source has to be the last one written, since expect_barcodes_of looks up its
    // letters.
    Texts split_with(Session& session, const TemporaryFolder& folder, const std::string& source,
                     const std::string& kind) {
        session.scan_file(source);
        EXPECT_EQ(mtGetLastError(session.handle()), 0);
        Texts files;
        for (const std::string& name : folder.names()) {
            const std::string pages = pages_in(folder.file(name));
            expect_barcodes_of(folder.file(name), pages);
            files.push_back(name.substr(0, name.size() - kind.size()) + ":" + pages);
        }
        return files;
    }
};

TEST_F(Split, EveryModeWritesItsPagesBetweenAllKindsOfFile) {
    const Texts letters = {"", "A", "A", "", "B", ""};
    // Separators are pages 1, 2 and 4. They begin a document in mode 0, end one in mode 1, are
    // left out in mode 2 and are the only pages kept in mode 3. Mode 4 begins a document only
    // where the value changes, so page 2 stays with page 1. 256 + 4 ignores the barcodes and cuts
    // after every four pages. In mode 2 nothing lies between pages 1 and 2, so no file is written
    // and no number used up.
    const std::pair<int, Texts> kModes[] = {
        {0, {"1_:0", "2_AAAA:1", "3_AAAA:23", "4_BBBB:45"}},
        {1, {"1_AAAA:01", "2_AAAA:2", "3_BBBB:34", "4_:5"}},
        {2, {"1_:0", "2_AAAA:3", "3_BBBB:5"}},
        {3, {"1_AAAA:1", "2_AAAA:2", "3_BBBB:4"}},
        {4, {"1_:0", "2_AAAA:123", "3_BBBB:45"}},
        {256 + 4, {"1_:0123", "2_:45"}},
        {256, {}},
        {5, {}},
    };
    int threads = 1;
    for (const char* from : kKinds) {
        const std::string source = write_source(from, letters);
        for (const char* to : kKinds) {
            // 1 ^ 4 is 5, and XOR with 5 turns 1 into 4 and 4 into 1, so runs with one and with
            // four threads alternate.
            const std::string settings = "<MaxThreads>" + std::to_string(threads ^= 1 ^ 4) + "</><TifSplitMode>";
            for (const auto& [mode, files] : kModes) {
                EXPECT_EQ(split(source, to, settings + std::to_string(mode) + "</>"), files) << from << to << mode;
            }
        }
    }
}

TEST_F(Split, FirstAndLastPagesAndPagesWithSeveralOrNoBarcodes) {
    EXPECT_EQ(split(write_source(".tif", {"", ""}), ".tif", ""), Texts{"1_:01"});
    // Page 0 has nothing before it and page 2 nothing after it, so dropping both separators leaves
    // a single document.
    EXPECT_EQ(split(write_source(".tif", {"A", "", "B"}), ".tif", "<TifSplitMode>2</>"), Texts{"1_AAAA:1"});

    const std::string source = write_source(".tif", {"AB", ""});
    const std::string all = "<MaxBarcodesPerPage>0</><MaxThreads>1</>";
    // Two barcodes on a page cause one cut, not two. The document takes the second value in the
    // order of the scan, which is why the expected name is read from a scan with the same
    // settings.
    EXPECT_EQ(split(source, ".tif", all), Texts{"1_" + Session(all).scan_file(source).at(1).value + ":01"});
}

// The settings name no mode, and the cuts fall before the separators as in mode 0.
TEST_F(Split, EverySeparatorCountsEvenWithoutMultipleRead) {
    for (const char* from : kKinds) {
        EXPECT_EQ(split(write_source(from, {"A", "", "B", "C"}), ".tif", "<MultipleRead>0</>"),
                  (Texts{"1_AAAA:01", "2_BBBB:2", "3_CCCC:3"}))
            << from;
    }
}

TEST_F(Split, DocumentsOfOneNameAreAllKeptAndOneWithoutAValueHasItsNumber) {
    const Texts letters = {"", "X", "X", "Y"};
    // The suffix counts uses of a name, not documents: in mode 0 the third document is XXXX_2.
    // Without a value, %s becomes the document's number, and %% stands for a plain percent sign,
    // so "out%%" gives all documents one name and the second needs a suffix.
    const struct {
        int mode;
        const char* name;
        Texts files;
    } kCases[] = {
        {0, "%s", {"1:0", "XXXX:1", "XXXX_2:2", "YYYY:3"}}, {1, "%s", {"XXXX:01", "XXXX_2:2", "YYYY:3"}},
        {3, "%s", {"XXXX:1", "XXXX_2:2", "YYYY:3"}},        {4, "%s", {"1:0", "XXXX:12", "YYYY:3"}},
        {256 + 1, "%s", {"1:0", "2:1", "3:2", "4:3"}},      {256 + 2, "out%%", {"out%:01", "out%_2:23"}},
    };
    int threads = 1;
    for (const char* from : kKinds) {
        const std::string source = write_source(from, letters);
        for (const char* to : kKinds) {
            for (const auto& c : kCases) {
                const std::string settings = "<MaxThreads>" + std::to_string(threads ^= 1 ^ 4) + "</><TifSplitMode>" +
                                             std::to_string(c.mode) + "</>";
                EXPECT_EQ(split(source, to, settings, c.name), c.files) << from << to << c.mode << c.name;
            }
        }
    }
}

TEST_F(Split, FileThatStoodBeforeTheRunIsReplacedAndValuesMayComeFromTheSettings) {
    for (const char* kind : kKinds) {
        const TemporaryFolder folder;
        // This content is neither a TIFF nor a PDF, so pages_in would fail if the old file were
        // still there. Only names used within the run lead to a suffix.
        write_file(folder.file(std::string("XXXX") + kind), "an older document");
        Session session(split_settings(folder, kind, "<TifSplitMode>3</>", "%s"));
        // The pages are blank, so the values can come only from this list. Entry 1 belongs to page
        // index 0, and the space before an equals sign does no harm.
        mtSetTifSplitValues(session.handle(), "1=XXXX, 2 =XXXX,3=YYYY");
        EXPECT_EQ(split_with(session, folder, write_source(".tif", {"", "", ""}), kind),
                  (Texts{"XXXX:0", "XXXX_2:1", "YYYY:2"}))
            << kind;
    }
}

TEST_F(Split, FileThatTheRunHasWrittenIsNotReplacedUnderAnotherName) {
    for (const char* kind : kKinds) {
        const TemporaryFolder folder;
        // As "a.tif" and "A.tif" are where letter case does not count.
        write_file(folder.file(std::string("AAAA") + kind), "an older document");
        // Both names lead to one file. Writing AAAA changes what BBBB shows, so page 0 appears
        // under both, and writing BBBB as well would destroy the document just written. The second
        // document therefore becomes BBBB_2.
        fs::create_hard_link(folder.file(std::string("AAAA") + kind), folder.file(std::string("BBBB") + kind));
        Session session(split_settings(folder, kind, "<TifSplitMode>3</>", "%s"));
        EXPECT_EQ(split_with(session, folder, write_source(".tif", {"A", "B"}), kind),
                  (Texts{"AAAA:0", "BBBB:0", "BBBB_2:1"}))
            << kind;
    }
}

TEST_F(Split, UnwrittenFileLeavesAnErrorBesideTheResults) {
    for (const std::string kind : kKinds) {
        const std::string source = write_source(kind, {"A", "", "B", ""});
        // The barcodes must come back in full even though a file could not be written; the failure
        // shows only in the session's last error.
        const auto error_with = [&](const std::string& pattern) {
            Session session("<TifSplitPath>" + pattern + "</>");
            EXPECT_EQ(values(session.scan_file(source)), (Texts{"AAAA", "BBBB"}));
            return mtGetLastError(session.handle());
        };
        fs::create_directory(targets.file("BBBB"));
        // The folder BBBB exists and AAAA does not, so the first document fails and the second is
        // written. The error of the first must outlast that success.
        EXPECT_EQ(error_with(targets.file("%s/page" + kind)), kind == ".pdf" ? 5014 : 5015);
        EXPECT_EQ(pages_in(targets.file("BBBB/page" + kind)), "23");
        EXPECT_EQ(error_with(targets.file("%n" + kind)), VEMRAK_ERROR_EXPORT_TARGET);

        // A scan from memory still returns both barcodes, but without a source file there are no
        // pages to copy from.
        Session session("<TifSplitPath>" + targets.file("%d" + kind) + "</>");
        const std::string bytes = read_file(source);
        EXPECT_EQ(mtScanBarCodeFromString(session.handle(), bytes.data(), bytes.size()), 2);
        EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_EXPORT_SOURCE);

        // %n is not a placeholder that the path accepts, and this entry point reports it like the
        // scan above.
        session.load("<TifSplitPath>%n</>");
        EXPECT_EQ(win32VKReadBarCode(session.handle(), source.c_str(), nullptr, nullptr, nullptr), 2);
        EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_EXPORT_TARGET);
    }
    // Apart from the folder made by the test, the failed runs left nothing behind.
    EXPECT_EQ(targets.names(), Texts{"BBBB"});
}

}  // namespace
}  // namespace vemrak::test
