// Every numeric setting at 0, -1 and the ends of its range, one at a time, on a page with barcodes of several kinds, as
// a bitmap, a TIFF file and a PDF document. Whatever a value means, the scan ends soon and the session answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "tests/support/formats.h"
#include "tests/support/numeric_settings.h"
#include "tests/support/pdf.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

constexpr int32_t kTimeOutMilliseconds = 1500;
// Well above the usual time-out, so slow machines don't fail the test, yet still a bound when the
// setting under test is the time-out itself.
constexpr auto kLongestScan = std::chrono::seconds(10);  // for the settings that lift the time-out

// Drawn once and shared by all the parameterised tests, which would otherwise repeat the work for
// each setting.
const Image& mixed_page() {
    static const Image page = [] {
        const Image linear = draw({.symbology = Symbology::kCode128, .data = "EXTREME-1", .modulePixels = 2});
        const Image qr = draw({.symbology = Symbology::kQrCode, .data = "QR at the edge"});
        const Image matrix = draw({.symbology = Symbology::kDataMatrix, .data = "DM 42"});
        const Image stacked = draw({.symbology = Symbology::kPdf417, .data = "PDF417", .option2 = 2});
        const int top = std::max(linear.height(), qr.height());
        // Two rows of two symbols: the canvas is as wide as the wider row, and each row is as high
        // as its taller symbol.
        Image image(std::max(linear.width() + qr.width(), matrix.width() + stacked.width()),
                    top + std::max(matrix.height(), stacked.height()));
        image.paste(linear, 0, 0)
            .paste(qr, linear.width(), 0)
            .paste(matrix, 0, top)
            .paste(stacked, matrix.width(), top);
        return image;
    }();
    return page;
}

// The three scan functions share one signature so that the test can loop over them in a plain
// braced list. Each keeps its encoded input in a static, so the encoding isn't repeated and the
// bytes outlive the call.
int16_t scan_bitmap(VemrakSession session) {
    static const PackedRows rows = mixed_page().packed(Depth::kGrey, RowOrder::kTopDown);
    return mtScanBarCodeFromBitmapA(session, 0, rows.width, rows.height, rows.bytesPerRow, 1, rows.bitsPerPixel,
                                    rows.bytes.data());
}

// Two pages, so that the settings of page numbers and splitting have something to choose from.
int16_t scan_tiff(VemrakSession session) {
    // The second page holds the same picture with 8-bit samples and black as zero, so the two
    // pages are not decoded alike.
    static const std::string file = tiff_bytes(
        {{.image = mixed_page()}, {.image = mixed_page(), .bitsPerSample = 8, .colours = TiffColours::kBlackIsZero}});
    return mtScanBarCodeFromString(session, file.data(), file.size());
}

int16_t scan_pdf(VemrakSession session) {
    static const std::string file = pdf_document({{.image = mixed_page()}});
    return mtScanBarCodeFromString(session, file.data(), file.size());
}

// Shows that the page is readable at all. Without this, the extremes could pass on a picture in
// which nothing is ever found.
TEST(SettingExtremesPage, HoldsBarcodesOfFourKinds) {
    Session session("<ReadQRCode>1</><ReadDataMatrix>1</><ReadPDF417>1</><MaxBarcodesPerPage>0</>");
    EXPECT_EQ(values(session.results(scan_bitmap(session.handle()))),
              (Texts{"DM 42", "PDF417", "EXTREME-1", "QR at the edge"}));
}

class SettingExtremes : public testing::TestWithParam<NumericSetting> {};

// The setting's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Api, SettingExtremes, testing::ValuesIn(kNumericSettings),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(SettingExtremes, ScanEndsAndTheSessionGoesOn) {
    const NumericSetting& setting = GetParam();
    // Many readers are switched on so that settings which belong to a single kind of barcode have
    // code to act on.
    Session session(
        "<ReadCode128>1</><ReadQRCode>1</><ReadDataMatrix>1</><ReadPDF417>1</><ReadMicroPDF417>1</>"
        "<MaxBarcodesPerPage>0</><ReadCode93>1</><ReadDatabar>1</><ReadCode25ni>1</><ReadPatchCodes>1</><ReadUPCA>1</"
        ">");
    session.set("TimeOut", kTimeOutMilliseconds);
    const Texts expected = values(session.results(scan_bitmap(session.handle())));
    // Guards the comparison at the end: an empty list would equal another empty list and prove
    // nothing.
    ASSERT_EQ(expected.size(), 4u);
    std::array<uint8_t, 8> before{};
    // The value is kept as raw bytes, so it can be put back through the same interface without
    // knowing its width or type.
    win32VKGetParameter(session.handle(), static_cast<int>(setting.id), before.data());
    for (const int32_t value : extreme_values(setting.form)) {
        SCOPED_TRACE(testing::Message() << setting.name << " = " << value);
        // The setting is not reset between values, so each one is applied on top of what the
        // previous scans left in the session.
        set_numeric_setting(session.handle(), setting.id, value);
        for (const auto scan : {scan_bitmap, scan_tiff, scan_pdf}) {
            const auto start = std::chrono::steady_clock::now();
            const int16_t found = scan(session.handle());
            EXPECT_LT(std::chrono::steady_clock::now() - start, kLongestScan);
            // Finding nothing, or failing with -1, is acceptable for an extreme value; a lower
            // code is not.
            EXPECT_GE(found, -1);
            // Each counted result must really be there, since the type getter gives an empty
            // string for an index without one. With 0 or -1 the loop doesn't run.
            for (int index = 1; index <= found; ++index) EXPECT_STRNE(mtGetBarStringType(session.handle(), index), "");
        }
    }
    // Nothing that a value left behind outlives the setting.
    win32VKSetParameter(session.handle(), static_cast<int>(setting.id), before.data());
    // Runs with the first value restored and must give the same texts in the same order as before
    // the extremes.
    EXPECT_EQ(values(session.results(scan_bitmap(session.handle()))), expected);
}

}  // namespace
}  // namespace vemrak::test
