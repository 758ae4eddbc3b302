// The scan entries: their routes, and what each leaves in the session.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

constexpr const char* kValue = "SCAN1";

// Googletest builds a new fixture for each test, so no results or errors carry over. The session
// must stay declared before the handle, because members are initialised in that order and the
// handle is taken from the session.
class ScanEntries : public testing::Test {
protected:
    std::string file_with(const char* name, const std::string& bytes) {
        write_file(folder.file(name), bytes);
        return folder.file(name);
    }
    // A negative count is an error code, not a number of results, so it is reported before
    // anything tries to fetch them.
    testing::AssertionResult found_the_label(int count) {
        if (count < 0) return testing::AssertionFailure() << "the scan returned " << count;
        return is_the_label(session.results(count), kValue);
    }

    const TemporaryFolder folder;
    Session session;
    const VemrakSession handle = session.handle();
    const Image page = labelled_page(kValue);
};

// The picture's own pixels: top row first, and no padding.
VemrakBitmap record_of(const Image& image) {
    // The record borrows the image's pixels, so the image must outlive it. The cast is there
    // because the record's pointer is not const. At 8 bits a pixel, the stride equals the width.
    return {0, image.width(), image.height(), image.width(), 1, 8, const_cast<uint8_t*>(image.pixels().data())};
}

TEST_F(ScanEntries, PathsMayLeaveAscii) {
    // The letter e is written as \x65 because a hex escape takes in all hex digits that follow: a
    // plain e would become part of \x9F.
    const std::string path = file_with("Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x93\x84.tif", tiff_bytes({{page}}));
    EXPECT_TRUE(found_the_label(mtScanBarCode(handle, path.c_str())));

    // Copying byte by byte into UTF-16 units is right only while the temporary folder's path is
    // ASCII.
    std::vector<VemrakUtf16> wide(folder.path().begin(), folder.path().end());
    // The range of a string literal includes its terminating zero, which is what ends the wide
    // path.
    for (const char16_t unit : u"/Gr\u00FC\u00DFe \U0001F4C4.tif") wide.push_back(unit);
    EXPECT_TRUE(found_the_label(mtScanBarCodeW(handle, wide.data())));
}

TEST_F(ScanEntries, FailedFileScanLeavesItsErrorAndNoResults) {
    const std::string good = file_with("good.png", png_bytes(page));
    // The error depends on the route as well as on the content: an empty .png is unreadable, while
    // an empty .bmp is a failed scan. The path with 260 slashes names the same folder to the
    // system and is refused all the same.
    const struct {
        std::string path;
        int result;
        int error;
    } cases[] = {
        {folder.file("missing.tif"), -1, VEMRAK_ERROR_UNREADABLE},
        {folder.file("missing.jpg"), -1, VEMRAK_ERROR_UNREADABLE},
        {file_with("empty.png", ""), -1, VEMRAK_ERROR_UNREADABLE},
        {file_with("text.tif", "not an image at all"), -1, VEMRAK_ERROR_UNREADABLE},
        {file_with("empty.bmp", ""), -1, VEMRAK_ERROR_SCAN_FAILED},
        {file_with("cut.gif", gif_bytes(page).substr(0, 999)), -1, VEMRAK_ERROR_SCAN_FAILED},
        {file_with("cut.dat", std::string(40, '\1')), -1, VEMRAK_ERROR_SCAN_FAILED},
        {"", -1, VEMRAK_ERROR_UNREADABLE},
        {folder.path() + std::string(260, '/') + "good.png", -1, VEMRAK_ERROR_UNREADABLE},
        {folder.path(), -1, VEMRAK_ERROR_UNREADABLE},
        {folder.path() + "/.", -1, VEMRAK_ERROR_UNREADABLE},
        {"https://example.com/page.tif", 0, 0},
        {"http://nowhere", -1, VEMRAK_ERROR_UNREADABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A good scan comes before each case, so that results left from it would show up in the
        // checks below.
        ASSERT_TRUE(found_the_label(mtScanBarCode(handle, good.c_str())));
        EXPECT_EQ(mtGetLastError(handle), 0);

        EXPECT_EQ(mtScanBarCode(handle, c.path.c_str()), c.result);
        EXPECT_EQ(mtGetLastError(handle), c.error);
        EXPECT_EQ(mtGetScanExitCode(handle), c.result);
        EXPECT_STREQ(mtGetBarString(handle, 1), "");
        EXPECT_EQ(mtGetBarCodeCount(handle), 0);
    }
    mtScanBarCode(handle, folder.file("missing.tif").c_str());
    // For a missing file, the system's own errno is kept beside the library's error code.
    EXPECT_EQ(mtGetLastWinError(handle), ENOENT);
}

TEST_F(ScanEntries, EveryScanLeavesACodeWhenItFailsAndNoneWhenItSucceeds) {
    VemrakBitmap record = record_of(page);
    const std::string tiff = file_with("page.tif", tiff_bytes({{page}}));
    // One descriptor serves three cases, so their order matters: the call without a type leaves it
    // open, the next one scans and closes it, and the third needs it closed.
    const int descriptor = open(tiff.c_str(), O_RDONLY);
    const struct {
        const char* name;
        // The lambdas capture by reference and run in the loop below, not while the table is
        // built.
        std::function<int()> scan;
        int result, error;
    } kCases[] = {
        {"unknown kind", [&] { return scan_bytes(session, "no known kind"); }, -1, VEMRAK_ERROR_UNREADABLE},
        {"no bytes", [&] { return mtScanBarCodeFromString(handle, nullptr, 100); }, -1, VEMRAK_ERROR_UNREADABLE},
        {"cut BMP", [&] { return scan_bytes(session, "BM and then nothing"); }, -1, VEMRAK_ERROR_SCAN_FAILED},
        {"wide TIFF", [&] { return scan_bytes(session, tiff_bytes({{Image(65536, 1)}})); }, -2, VEMRAK_ERROR_LAYOUT},
        {"BMP", [&] { return scan_bytes(session, bmp_bytes(page)); }, 1, 0},
        {"no type", [&] { return mtScanBarCodeFromHandle(handle, descriptor, nullptr); }, -1, VEMRAK_ERROR_SCAN_FAILED},
        {"descriptor", [&] { return mtScanBarCodeFromHandle(handle, descriptor, "tif"); }, 1, 0},
        {"closed descriptor", [&] { return mtScanBarCodeFromHandle(handle, descriptor, "tif"); }, -1,
         VEMRAK_ERROR_UNREADABLE},
        {"bitmap", [&] { return mtScanBarCodeFromBitmap(handle, &record); }, 1, 0},
        {"four planes", [&] { return mtScanBarCodeFromBitmapA(handle, 0, 8, 8, 8, 4, 8, record.bmBits); }, -2,
         VEMRAK_ERROR_LAYOUT},
        {"bitmap record", [&] { return mtScanBarCodeFromBitmapA(handle, 0, 8, 8, 8, 1, 8, record.bmBits); }, 0, 0},
        {"null record", [&] { return mtScanBarCodeFromBitmapA(handle, 0, 8, 8, 8, 1, 8, nullptr); }, -1,
         VEMRAK_ERROR_SCAN_FAILED},
    };
    for (const auto& c : kCases) {
        // Without a stale error in place, a successful scan that forgot to clear the code would go
        // unnoticed.
        mtScanBarCodeFromDIB(handle, nullptr);  // an older error
        EXPECT_EQ(c.scan(), c.result) << c.name;
        EXPECT_EQ(mtGetLastError(handle), c.error) << c.name;
    }
}

TEST_F(ScanEntries, TimeOutIsACountWithAnError) {
    session.load("<TimeOut>1</><ReadQRCode>1</><ReadDataMatrix>1</>");
    // One millisecond is far too little for a noisy picture of 1500 by 1500 pixels. Running out of
    // time is not reported as -1: the call returns the barcodes found so far, here none, and the
    // error tells the difference.
    EXPECT_EQ(scan_bytes(session, bmp_bytes(Image(1500, 1500, 128).noisy(90))), 0);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_TIME_OUT);
    EXPECT_EQ(mtGetLastWinError(handle), 0U);
}

TEST_F(ScanEntries, BitmapRecordIsReadAtItsOwnStride) {
    const int width = page.width(), height = page.height();
    const uint8_t* pixels = page.pixels().data();
    EXPECT_TRUE(found_the_label(mtScanBarCodeFromBitmapA(handle, 0, width, height, width, 1, 8, pixels)));

    // A negative height marks rows stored bottom row first, the opposite of the sign in a DIB
    // header. One bit a pixel also makes the stride differ from the width.
    const PackedRows bottomUp = page.packed(Depth::kBlackAndWhite);
    EXPECT_TRUE(found_the_label(
        mtScanBarCodeFromBitmapA(handle, 0, width, -height, bottomUp.bytesPerRow, 1, 1, bottomUp.bytes.data())));

    // An unsupported layout gives -2. A stride shorter than a row, a negative width and null
    // pixels give -1.
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, width, height, width, 2, 8, pixels), -2);
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, width, height, width - 1, 1, 8, pixels), -1);
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, -width, height, width, 1, 8, pixels), -1);
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, width, height, width, 1, 8, nullptr), -1);
    // Refused before a copy of gigabytes is made of rows that the caller may not even have.
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, 65536, 1 << 20, 8192, 1, 1, pixels), -2);
    // 2^30 rows of 32 bytes would be 32 GiB. The negative sign must not hide the size from the
    // check.
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, 8, -(1 << 30), 32, 1, 32, pixels), -2);
    // An empty bitmap counts as a scan that found nothing, not as an error.
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, 0, 0, 0, 1, 8, pixels), 0);
    EXPECT_EQ(mtGetLastError(handle), 0);
}

TEST_F(ScanEntries, BitmapHandleAndItsDump) {
    VemrakBitmap bitmap = record_of(page);
    EXPECT_TRUE(found_the_label(mtScanBarCodeFromBitmap(handle, &bitmap)));

    // This builds by hand what a dump holds: the record's bytes, then the pixels.
    const std::string dump = std::string(reinterpret_cast<char*>(&bitmap), sizeof bitmap) +
                             std::string(page.pixels().begin(), page.pixels().end());
    EXPECT_TRUE(found_the_label(mtScanBarCodeFromBitmapDump(handle, file_with("dump", dump).c_str())));
    // The general entry takes the same bytes for a dump because of the .dat ending; the special
    // entry above needs no ending.
    EXPECT_TRUE(found_the_label(mtScanBarCode(handle, file_with("page.dat", dump).c_str())));
    EXPECT_EQ(mtScanBarCodeFromBitmapDump(handle, file_with("short", dump.substr(0, dump.size() - 1)).c_str()), -1);

    EXPECT_EQ(mtScanBarCodeFromBitmap(handle, nullptr), -1);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_BITMAP_HANDLE);
}

TEST_F(ScanEntries, PackedDibBringsItsResolutionAndPolarity) {
    // 11811 pixels per metre * 0.0254 = 299.9994, which is cut to 299, not rounded. A missing or
    // negative value leaves 200. White as the first colour changes the photometric value to 0 at 1
    // bit, but not at 8.
    const struct {
        DibLayout layout;
        int resolution;
        int photometric;
    } cases[] = {
        {{.bitsPerPixel = 1, .whiteFirst = true, .pixelsPerMetre = 11811}, 299, 0},
        {{.bitsPerPixel = 1, .topDown = true}, 200, 1},
        {{.bitsPerPixel = 8, .headerSize = 124, .whiteFirst = true}, 200, 1},
        {{.bitsPerPixel = 32, .bitFields = true, .pixelsPerMetre = -5000}, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        std::string dib = dib_bytes(page, c.layout);
        VemrakGlobalMemory block = {dib.data(), dib.size()};
        EXPECT_TRUE(found_the_label(mtScanBarCodeFromDIB(handle, &block)));
        EXPECT_EQ(mtGetBitmapResolution(handle), c.resolution);
        EXPECT_EQ(mtGetPhotometric(handle), c.photometric);
        // The memory is still there, but the block now claims one byte less than the DIB needs,
        // and the stated size is what counts.
        --block.size;
        EXPECT_EQ(mtScanBarCodeFromDIB(handle, &block), -1);
    }
    EXPECT_EQ(mtScanBarCodeFromDIB(handle, nullptr), -1);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_NULL_DIB);
}

TEST_F(ScanEntries, DescriptorGivesEveryPageOfATiff) {
    // The blank third page gives no result but still counts, so the last label is reported on page
    // 4.
    const std::string path = file_with("pages.tif", tiff_bytes({{page}, {page}, {blank_page()}, {page}}));
    const int descriptor = open(path.c_str(), O_RDONLY);
    // A refused type, null or JPG, leaves the descriptor open. Otherwise the scan after these two
    // would fail.
    EXPECT_EQ(mtScanBarCodeFromHandle(handle, descriptor, nullptr), -1);
    EXPECT_EQ(mtScanBarCodeFromHandle(handle, descriptor, "JPG"), -1);
    EXPECT_EQ(paged_values(session.results(mtScanBarCodeFromHandle(handle, descriptor, "tif"))),
              (Texts{"1:SCAN1", "2:SCAN1", "4:SCAN1"}));

    // Nothing is opened in between, so the descriptor's number can't have been given to another
    // file. The failed call also drops the earlier results.
    EXPECT_EQ(mtScanBarCodeFromHandle(handle, descriptor, "tif"), -1) << "the scan has closed it";
    EXPECT_STREQ(mtGetBarString(handle, 1), "");
}

TEST_F(ScanEntries, DefaultSessionNeedsNoCreation) {
    VemrakBitmap bitmap = record_of(page);
    ASSERT_EQ(vkScanBarCodeFromBitmap(&bitmap), 1);
    EXPECT_STREQ(vkGetBarString(1), kValue);
    // The vk functions work on a session of their own, so the fixture's session sees nothing of
    // this scan.
    EXPECT_STREQ(mtGetBarString(handle, 1), "");

    EXPECT_EQ(vkScanBarCodeFromDIB(nullptr), -1);
    EXPECT_EQ(vkGetLastError(), VEMRAK_ERROR_NULL_DIB);
    // For this error the system code repeats the library's code; after a time-out it is 0.
    EXPECT_EQ(vkGetLastWinError(), VEMRAK_ERROR_NULL_DIB);
}

TEST_F(ScanEntries, PdfToolTakesTwoNamesOnly) {
    EXPECT_STREQ(mtGetPDFTool(handle), "pdfium");
    EXPECT_EQ(mtSetPDFTool(handle, "VeryPDF"), 1);
    // The setter answers 0 to the name that the getter gave at the start, and the earlier choice
    // stays in force.
    EXPECT_EQ(mtSetPDFTool(handle, "pdfium"), 0);
    EXPECT_STREQ(mtGetPDFTool(handle), "VeryPDF");
}

}  // namespace
}  // namespace vemrak::test
