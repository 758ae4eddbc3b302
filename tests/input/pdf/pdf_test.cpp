/*
 * Writes small PDF documents, then scans or loads them through the library's public functions and
 * compares values, pages, sizes and colours. A page that holds nothing but its image is taken as
 * that image, while one with a drawing on it is rendered, and many tests mix both kinds to cover
 * the two routes. The fixture gives each test its own folder, one document path that every write
 * replaces, and a session whose settings last from one scan to the next. A failed scan returns -1,
 * and its cause is then read from the same session.
 */
#include "tests/support/pdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/handles.h"
#include "tests/support/files.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

// A PDF point is 1/72 inch, so a rendered page has as many pixels as points: 400 x 300 for the
// pages made below.
constexpr const char* kPixelForPixel = "<PdfDpi>72</>";
constexpr const char* kRedCorner = "1 0 0 rg 0 0 4 4 re f";  // at the bottom left

// The barcode stands in the upper half.
PdfPage page_with(const std::string& value) {
    PdfPage page{Image(400, 300)};
    if (!value.empty()) page.image.paste(draw({.data = value, .heightModules = 25}), 10, 0);
    return page;
}

// The pixels and the structure are two allocations, and the pixels go first because their address
// is kept in the structure. A failed load gives null, for which unique_ptr does not call this.
struct FreePage {
    void operator()(VemrakBitmap* page) const {
        std::free(page->bmBits);
        std::free(page);
    }
};
using LoadedPage = std::unique_ptr<VemrakBitmap, FreePage>;

// Blue, green and red, or the grey level three times. Rows count as they lie in memory.
std::vector<int> pixel_at(const VemrakBitmap& bitmap, int x, int row) {
    // A step of 0 makes all three reads fall on the single grey byte. Colour pixels of 24 or 32
    // bits use step 1, and a fourth byte is ignored.
    const int size = bitmap.bmBitsPixel / 8, step = size == 1 ? 0 : 1;
    const uint8_t* pixel = static_cast<const uint8_t*>(bitmap.bmBits) + row * bitmap.bmWidthBytes + x * size;
    return {pixel[0], pixel[step], pixel[2 * step]};
}

class Pdf : public testing::Test {
protected:
    void write(const std::vector<PdfPage>& pages) { write_file(path, pdf_document(pages)); }

    void write_nine_pages() {
        std::vector<PdfPage> pages;
        for (const char* value : {"", "NoB2", "NoC3", "", "", "", "NoG7", "", "NoI9"})
            pages.push_back(page_with(value));
        // Indexes count from 0, so these are pages 3, 4, 8 and 9. NoC3 and NoI9 must thus be found
        // in renderings, NoB2 and NoG7 in extracted images, and pages 4 and 8 are rendered without
        // giving a result.
        for (const int page : {2, 3, 7, 8}) pages[page].drawing = kRedCorner;  // so these are rendered
        pages[3].entries = "/Resources<<>>";  // without its image, the page before would show through
        write(pages);
    }

    LoadedPage load(int16_t page) { return LoadedPage(mtLoadPDFImage(session.handle(), path.c_str(), page, {}, {})); }

    // The last error of a scan that must fail.
    int failure_of(const std::string& file) {
        EXPECT_EQ(mtScanBarCode(session.handle(), file.c_str()), -1);
        return mtGetLastError(session.handle());
    }

    // The folder is declared before the path because the path's initial value asks it for a name.
    TemporaryFolder folder;
    std::string path = folder.file("Akte-ü文.pdf");
    Session session{kPixelForPixel};
    const Texts ninePages = {"2:NoB2", "3:NoC3", "7:NoG7", "9:NoI9"};
};

TEST_F(Pdf, FilesAndBuffersAreReadUprightOnAnyNumberOfThreads) {
    write_nine_pages();
    const std::string bytes = read_file(path);
    for (const int threads : {1, 4}) {
        session.set("MaxThreads", threads);
        const Barcodes found = session.scan_file(path);
        EXPECT_EQ(paged_values(found), ninePages) << threads;
        // The page is 300 pixels high with its barcode in the upper half, so a page read upside
        // down would put the bottom edge past 150.
        for (const Barcode& barcode : found) EXPECT_LT(barcode.bottom, 150) << barcode;
        EXPECT_EQ(session.results(scan_bytes(session, bytes)), found);
    }
}

TEST_F(Pdf, SessionsWorkOnSeveralThreadsAtOnce) {
    write_nine_pages();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] { EXPECT_EQ(paged_values(Session(kPixelForPixel).scan_file(path)), ninePages); });
    }
    // The threads use this fixture's path and expected values, so they must end before the test
    // does; destroying a thread that was not joined would also end the program.
    for (std::thread& thread : threads) thread.join();
}

TEST_F(Pdf, LongDocumentLosesNoPageOnAnyThread) {
    write(std::vector(200, PdfPage{labelled_page("NoA1").inverted(), "/DeviceGray", 1}));
    const Barcodes found = session.scan_file(path);
    ASSERT_EQ(found.size(), 200u);
    // Comparing the page at each place checks the order too, not just that 200 results came back.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(found[i].page, i + 1);
}

TEST_F(Pdf, PageNoAndMultipleReadLimitTheScan) {
    write_nine_pages();
    EXPECT_EQ(values(session.set("PageNo", 7).scan_file(path)), Texts{"NoG7"});
    session.set("PageNo", 10);
    EXPECT_EQ(failure_of(path), VEMRAK_ERROR_PDF_PAGE);
    // PageNo 0 lifts the limit set above. With MultipleRead 0 the scan stops at the first value,
    // which is on page 2, so the blank first page must not end it.
    EXPECT_EQ(values(session.load("<PageNo>0</><MultipleRead>0</><MaxThreads>1</>").scan_file(path)), Texts{"NoB2"});
}

TEST_F(Pdf, FailureIsMinusOneAndNeverTheErrorCode) {
    EXPECT_EQ(failure_of(folder.file("missing.pdf")), VEMRAK_ERROR_PDF_DOCUMENT);
    write_file(path, "%PDF-1.4 and nothing more");
    EXPECT_EQ(failure_of(path), VEMRAK_ERROR_PDF_DOCUMENT);

    std::vector<PdfPage> pages(6, page_with("NoA1"));
    // The drawing forces page 5 to be rendered, at 900 million pixels a side. The five readable
    // pages around it do not save the scan, whether one thread works or four.
    pages[4].drawing = kRedCorner;
    pages[4].entries = "/MediaBox[0 0 900000000 900000000]";
    write(pages);
    for (const int threads : {1, 4}) {
        session.set("MaxThreads", threads);
        EXPECT_EQ(failure_of(path), VEMRAK_ERROR_PDF_BITMAP) << threads;
    }
    write({page_with("NoA1")});
    // The session that has just failed must still read a good document.
    EXPECT_EQ(values(session.scan_file(path)), Texts{"NoA1"});
}

TEST_F(Pdf, PasswordOpensADocumentAndStaysOutOfTheTrace) {
    write({page_with("NoA1")});
    const std::string locked = folder.file("locked.pdf"), trace = folder.file("trace.txt");
    // Needs the qpdf program. The first password, sesame, opens the document; the second is the
    // owner's.
    ASSERT_EQ(std::system(("qpdf --encrypt sesame owner 256 -- " + path + " " + locked).c_str()), 0);
    EXPECT_EQ(failure_of(locked), VEMRAK_ERROR_PDF_DOCUMENT);
    {
        Session traced("<Debug>" + trace + "</><PdfPassword>sesame</>");
        EXPECT_EQ(values(traced.scan_file(locked)), Texts{"NoA1"});
    }
    // Finding the call that opens the document shows that the trace was written, without which the
    // missing password would prove nothing.
    EXPECT_NE(read_file(trace).find("pdfiumOpenDoc"), std::string::npos);
    EXPECT_EQ(read_file(trace).find("sesame"), std::string::npos);
}

TEST_F(Pdf, LoneImageKeepsItsSizeAndOtherPagesAreRendered) {
    PdfPage drawnOn = page_with("");
    drawnOn.drawing = kRedCorner;
    write({page_with(""), drawnOn});
    session.set("PdfDpi", 180);

    const LoadedPage image = load(1), rendering = load(2);
    ASSERT_TRUE(image && rendering);
    EXPECT_EQ(std::tuple(image->bmWidth, image->bmHeight, image->bmBitsPixel), std::tuple(400, 300, 8));
    // 180 dots per inch are 2.5 pixels a point, so 400 x 300 becomes 1000 x 750, while the lone
    // image above keeps its own size.
    EXPECT_EQ(std::tuple(rendering->bmWidth, rendering->bmHeight, rendering->bmBitsPixel), std::tuple(1000, 750, 32));
    // Row 749 is the last in memory and shows the page's bottom left corner, so renderings lie
    // top-down. Red comes last, as the bytes run blue, green, red.
    EXPECT_EQ(pixel_at(*rendering, 0, 749), (std::vector{0, 0, 255}));
    EXPECT_FALSE(load(3));
    session.set("PdfImageOnly", 0);
    const LoadedPage rendered = load(1);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->bmWidth, 1000);

    int pageCount = 0;
    const platform::OwnedBitmapHandle handle(mtLoadPDFImageH(session.handle(), path.c_str(), 2, &pageCount, {}));
    ASSERT_TRUE(handle);
    EXPECT_EQ(pageCount, 2);
    EXPECT_EQ(pixel_at(*platform::describe_bitmap(handle.get()), 0, 749), (std::vector{0, 0, 255}));
}

TEST_F(Pdf, ExtractedImagesHaveThePolarityOfTheirPage) {
    // An ink runs against grey: amount 0 maps to grey 1, which is white, and amount 1 to black. A
    // Decode of [1 0] reverses the samples once more, so each page below is stored in whichever
    // polarity makes it show black on white.
    const std::string ink = "[/Separation/Black/DeviceGray<</FunctionType 2/Domain[0 1]/C0[1]/C1[0]/N 1>>]";
    const Image picture = page_with("NoA1").image;
    const PdfPage kPages[] = {
        {picture.inverted(), "/DeviceGray", 1},
        {picture, "/DeviceGray/Decode[1 0]", 1},
        {picture.inverted(), "/DeviceGray/Decode[1 0]"},
        {picture.inverted(), ink},
        {picture, ink, 1},
        {picture.inverted(), ink + "/Decode[1 0]", 1},
    };
    for (const PdfPage& page : kPages) {
        SCOPED_TRACE(page.colourSpace + " of " + std::to_string(page.bitsPerPixel));
        write({page});
        const LoadedPage image = load(1);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixel_at(*image, 0, 0), (std::vector{255, 255, 255}));
        EXPECT_EQ(values(session.scan_file(path)), Texts{"NoA1"});
    }
}

}  // namespace
}  // namespace vemrak::test
