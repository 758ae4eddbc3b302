/*
 * Drives scans that run in the background: a start call returns at once, the test polls or aborts,
 * and mtScanBarCodeWait collects the scan. That call gives 1 while the scan runs and 0 once it is
 * over, and only then does the session accept another scan. Results are read afterwards through
 * the exit code, which is the number of barcodes or -1.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

class Background : public testing::Test {
protected:
    int start(const std::string& bytes) {
        return mtScanBarCodeFromStringInBackground(handle, bytes.data(), bytes.size());
    }

    // Two quick pages with a label each, then noise that keeps the scan busy far longer than a test waits.
    std::string endless_document() {
        // Changes the settings of the shared session as well, so it has to run before the start,
        // and the settings stay for later scans of the test.
        session.load("<TimeOut>0</><ReadQRCode>1</><ReadDataMatrix>1</><ReadPDF417>1</><SkewTolerance>5</>");
        const Image noise = Image(500, 500, 128).noisy(90);
        std::vector<TiffPage> pages = {{labelled_page("PAGE1")}, {labelled_page("PAGE2")}};
        // Keeps the two labelled pages and adds 38 of noise.
        pages.resize(40, {noise, 8, TiffColours::kBlackIsZero, TiffCompression::kNone});
        return tiff_bytes(pages);
    }

    Session session;
    // Declared after `session`, since members are initialised in the order of their declaration.
    const VemrakSession handle = session.handle();
};

TEST_F(Background, ProgressRisesUntilTheResultsAreThere) {
    constexpr int kPages = 20;
    const TemporaryFolder folder;
    // The extension contradicts the content, yet all 20 pages are expected to be read.
    const std::string path = folder.file("really-a-tiff.jpg");
    write_tiff(path, std::vector(kPages, labelled_page("SAME")));
    ASSERT_EQ(mtScanBarCodeInBackground(handle, path.c_str()), 0);

    int progress = 0, count = 0;
    while (mtScanBarCodeWait(handle, 0) == 1) {
        const std::string latest = mtGetBarString(handle, 0);
        EXPECT_TRUE(latest.empty() || latest == "SAME") << latest;
        // Compares the value of the previous round with a fresh one. This holds whichever argument
        // is evaluated first, because the old value was read a round earlier.
        EXPECT_LE(std::exchange(progress, mtGetProgress(handle)), mtGetProgress(handle));
        EXPECT_LE(std::exchange(count, mtGetBarCodeCount(handle)), mtGetBarCodeCount(handle));
        EXPECT_LE(count, kPages);
        std::this_thread::yield();
    }
    EXPECT_EQ(mtGetProgress(handle), 100);
    EXPECT_EQ(mtGetLastError(handle), 0);
    EXPECT_EQ(values(session.results(mtGetScanExitCode(handle))), Texts(kPages, "SAME"));
    // Index 0 names the latest barcode only while the scan is under way; after collection it is
    // empty.
    EXPECT_STREQ(mtGetBarString(handle, 0), "");
}

TEST_F(Background, AbortKeepsWhatWasFoundAndTheNextScanIsWhole) {
    const std::string document = endless_document();
    ASSERT_EQ(start(document), 0);
    while (mtGetBarCodeCount(handle) < 2) ASSERT_EQ(mtScanBarCodeWait(handle, 1), 1);
    EXPECT_STREQ(mtGetBarString(handle, 0), "PAGE2");
    // The second page is 1 here, while paged_values lists it as 2.
    EXPECT_EQ(mtGetBarStringPage(handle, 0), 1);
    VemrakUtf16 units[8];
    EXPECT_EQ(mtGetBarStringW(handle, units, 8, 0), 0);

    EXPECT_EQ(mtScanBarCodeAbort(handle), 0);
    EXPECT_EQ(mtScanBarCodeWait(handle, -1), 0);
    // Less than 100 shows that the abort cut the scan short and that it did not simply finish.
    EXPECT_LT(mtGetProgress(handle), 100);
    EXPECT_EQ(paged_values(session.results(mtGetScanExitCode(handle))), (Texts{"1:PAGE1", "2:PAGE2"}));
    EXPECT_EQ(values(session.scan(labelled_page("NEXT"))), Texts{"NEXT"});
}

TEST_F(Background, AbortRightAfterTheStartIsNotLost) {
    const std::string document = endless_document();
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(start(document), 0);
        ASSERT_EQ(mtScanBarCodeAbort(handle), 0);
        // Has no time limit, so a lost abort would leave the test waiting through the noise pages.
        // It also frees the session for the next round.
        ASSERT_EQ(mtScanBarCodeWait(handle, -1), 0);
        ASSERT_LT(mtGetProgress(handle), 100);
    }
}

TEST_F(Background, OtherScansAreRefusedUntilItIsCollected) {
    const std::string file = gif_bytes(labelled_page("FIRST"));
    ASSERT_EQ(start(file), 0);
    while (mtGetScanExitCode(handle) == 0) std::this_thread::yield();

    // The scan has finished by now but is not collected, which is enough for a refusal.
    EXPECT_EQ(start(file), -1);
    EXPECT_EQ(mtScanBarCodeInBackground(handle, "page.tif"), -1);
    EXPECT_EQ(mtScanBarCode(handle, "page.tif"), -1);
    EXPECT_EQ(scan_bytes(session, file), -1);
    EXPECT_EQ(mtScanBarCodeFromBitmap(handle, nullptr), -1);
    EXPECT_EQ(mtScanBarCodeFromDIB(handle, nullptr), -1);
    const TemporaryFolder folder;
    write_file(folder.file("job.xml"), "<VemrakBarcode><process><file>page.tif</file></process></VemrakBarcode>");
    // A refused job returns 0, not -1, and the folder shows that no results file was begun.
    EXPECT_EQ(mtProcessXML(handle, folder.file("job.xml").c_str(), folder.file("out.csv").c_str(), 1), 0);
    EXPECT_EQ(folder.names(), Texts{"job.xml"});
    EXPECT_EQ(mtScanBarCodeFromBitmapA(handle, 0, 0, 0, 0, 1, 8, file.data()), -1);
    EXPECT_EQ(mtScanBarCodeFromBitmapDump(handle, "page.dat"), -1);
    EXPECT_EQ(mtScanBarCodeFromHandle(handle, -1, "tif"), -1);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_BACKGROUND_EXISTS);
    // The refused calls must leave the outcome of the finished scan untouched.
    EXPECT_EQ(mtGetScanExitCode(handle), 1);

    EXPECT_EQ(mtScanBarCodeWait(handle, -1), 0);
    EXPECT_EQ(values(session.results(mtGetScanExitCode(handle))), Texts{"FIRST"});
    EXPECT_EQ(scan_bytes(session, file), 1);
}

TEST_F(Background, FailuresReachTheHost) {
    // A path of 260 characters is refused at the start, so there is no scan to abort and waiting
    // returns 0 at once.
    EXPECT_EQ(mtScanBarCodeInBackground(handle, std::string(260, 'x').c_str()), -1);
    EXPECT_EQ(mtScanBarCodeAbort(handle), -1);
    EXPECT_EQ(mtScanBarCodeWait(handle, -1), 0);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_NO_BACKGROUND);

    // A missing file does not stop the start; the failure shows only in the exit code after the
    // wait.
    ASSERT_EQ(mtScanBarCodeInBackground(handle, "missing.tif"), 0);
    EXPECT_EQ(mtScanBarCodeWait(handle, -1), 0);
    EXPECT_EQ(mtGetScanExitCode(handle), -1);
    EXPECT_EQ(mtGetLastError(handle), VEMRAK_ERROR_UNREADABLE);
}

}  // namespace
}  // namespace vemrak::test
