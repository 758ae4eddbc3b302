// Pages built to be slow, with every reader on: the time-out and an abort hold, and a session does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/formats.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers bring their own allocator, so the count has to come from them and not from mallinfo2.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vemrak::test {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// 210 mm / 25.4 * 200 = 1653.5, and 297 mm gives 2338.6, both rounded up.
constexpr int kPageWidth = 1654;  // A4 at 200 dpi
constexpr int kPageHeight = 2339;
constexpr int kTimeOutMilliseconds = 300;
// A factor on the time-out, so 300 ms may become 360. The abort test uses only the part above 1,
// which leaves it just under 60 ms.
constexpr double kAllowedOvershoot = 1.2;

const char* const kEveryReader =
    "<ReadCodabar>1</><ReadCode128>1</><ReadShortCode128>1</><ReadCode25>1</><ReadCode25ni>1</><ReadCode39>1</>"
    "<ReadCode93>1</><ReadDatabar>1</><ReadDataMatrix>1</><ReadEAN8>1</><ReadEAN13>1</><ReadEAN13Supplemental>1</>"
    "<ReadMicroPDF417>1</><ReadPatchCodes>1</><ReadPDF417>1</><ReadQRCode>1</><ReadUPCA>1</><ReadUPCE>1</>"
    "<MaxBarcodesPerPage>0</><ReportUnreadBarcodes>1</>";

Image noise_page() {
    Image page(kPageWidth, kPageHeight);
    // The seed is fixed and the raw output of mt19937 is set by the C++ standard, so the page is
    // the same on every run and with every standard library.
    std::mt19937 random(7);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) page.at(x, y) = random() % 2 ? kBlack : kWhite;
    }
    return page;
}

// Cells of one to five pixels a side, in rows and columns of random widths.
Image chequerboard_page() {
    std::mt19937 random(5);
    // Gives each pixel position the number of its cell. With a length of 6 and random widths of 2
    // and 5, the result is 0 0 1 1 1 1, the last cell cut at the edge.
    const auto edges = [&](int length) {
        std::vector<int> cells(length);
        for (int at = 0, cell = 0; at < length; ++cell) {
            // Moves `at` forward itself, which is why the outer loop steps only the cell number.
            for (int end = std::min(length, at + 1 + static_cast<int>(random() % 5)); at < end; ++at) cells[at] = cell;
        }
        return cells;
    };
    const std::vector<int> columns = edges(kPageWidth), rows = edges(kPageHeight);
    Image page(kPageWidth, kPageHeight);
    for (int y = 0; y < kPageHeight; ++y) {
        // Neighbouring cells differ by one in column or row number, so the parity of the sum
        // alternates the colours.
        for (int x = 0; x < kPageWidth; ++x) page.at(x, y) = (columns[x] + rows[y]) % 2 ? kBlack : kWhite;
    }
    return page;
}

// QR finder patterns in rows and columns, 3 pixels a module: every line crosses many 1:1:3:1:1 runs.
Image finder_field_page() {
    // Seven modules of pattern and two of white gap make a pitch of 27 pixels.
    constexpr int kModule = 3, kPitch = 9 * kModule;
    Image page(kPageWidth, kPageHeight);
    // Only whole patterns are drawn: 86 rows of 61.
    for (int top = 0; top + kPitch <= kPageHeight; top += kPitch) {
        for (int left = 0; left + kPitch <= kPageWidth; left += kPitch) {
            // Each square covers the middle of the one before, so the order matters. Sides of 21,
            // 15 and 9 pixels leave runs of 3, 3, 9, 3 and 3 across the centre.
            page.fill(left, top, 7 * kModule, 7 * kModule, kBlack);
            page.fill(left + kModule, top + kModule, 5 * kModule, 5 * kModule, kWhite);
            page.fill(left + 2 * kModule, top + 2 * kModule, 3 * kModule, 3 * kModule, kBlack);
        }
    }
    return page;
}

// Bars of one to three pixels in a random mix, as dense as a page can carry, drawn anew every 30 rows.
Image stripes_page() {
    constexpr int kBand = 30;
    Image page(kPageWidth, kPageHeight);
    std::mt19937 random(11);
    // The last band starts at row 2310 and would end at 2340, one row past the page; the last bar
    // of a band can pass the right edge too. Both rely on fill to clip.
    for (int top = 0; top < kPageHeight; top += kBand) {
        bool dark = false;
        for (int x = 0; x < kPageWidth;) {
            const int width = 1 + static_cast<int>(random() % 3);
            page.fill(x, top, width, kBand, dark ? kBlack : kWhite);
            x += width;
            dark = !dark;
        }
    }
    return page;
}

struct SlowPage {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // A function and not an image, so that a page is drawn only when its test runs.
    Image (*draw)();
};

// This engine gets through the chequerboard before the time-out; the others outlast it.
constexpr SlowPage kSlowPages[] = {
    {"Noise", noise_page},
    {"FinderPatterns", finder_field_page},
    {"DenseStripes", stripes_page},
};
// Kept out of kSlowPages because the abort test needs a page that is still being scanned after 300
// ms.
constexpr SlowPage kChequerboard = {"Chequerboard", chequerboard_page};

class Limits : public testing::TestWithParam<SlowPage> {};
// A suite of its own only so that it can be given the chequerboard as well.
class TimeOut : public Limits {};

INSTANTIATE_TEST_SUITE_P(Api, Limits, testing::ValuesIn(kSlowPages),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Api, TimeOut, testing::Values(kSlowPages[0], kSlowPages[1], kSlowPages[2], kChequerboard),
                         [](const auto& test) { return std::string(test.param.name); });

std::string file_of(const SlowPage& page) {
    return tiff_bytes({{.image = page.draw(), .bitsPerSample = 8, .colours = TiffColours::kBlackIsZero}});
}

Milliseconds elapsed_since(Clock::time_point start) {
    // Cuts off fractions: 300.9 ms counts as 300.
    return std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
}

TEST_P(TimeOut, EndsTheScanInTimeAndSaysSo) {
    Session session(kEveryReader);
    session.set("TimeOut", kTimeOutMilliseconds).set("UsePrePageLoadTimer", 1);  // the time measured here
    // Drawn and encoded before the clock starts, so that only the scan is timed.
    const std::string file = file_of(GetParam());
    const auto start = Clock::now();
    mtScanBarCodeFromString(session.handle(), file.data(), file.size());
    const Milliseconds took = elapsed_since(start);
    EXPECT_LE(took.count(), kTimeOutMilliseconds * kAllowedOvershoot);
    // A scan that finishes early owes no time-out error, as can happen with the chequerboard.
    if (took.count() >= kTimeOutMilliseconds) {
        EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_TIME_OUT) << "after " << took.count() << " ms";
    }
}

TEST_P(Limits, AbortTakesEffectAsPromptly) {
    constexpr int kAbortAfterMilliseconds = 300;
    Session session(kEveryReader);
    // Far beyond the length of the test, so that the abort and not the time-out ends the scan.
    session.set("TimeOut", 60000);
    const std::string file = file_of(GetParam());
    ASSERT_EQ(mtScanBarCodeFromStringInBackground(session.handle(), file.data(), file.size()), 0);
    std::this_thread::sleep_for(Milliseconds(kAbortAfterMilliseconds));
    // Without this check, a scan that was already over would make the abort look prompt.
    ASSERT_EQ(mtScanBarCodeWait(session.handle(), 0), 1) << "the page is not slow enough to test an abort";
    const auto start = Clock::now();
    EXPECT_EQ(mtScanBarCodeAbort(session.handle()), 0);
    // The clock runs until the scan has really ended, not just until the abort call returns.
    EXPECT_EQ(mtScanBarCodeWait(session.handle(), -1), 0);
    EXPECT_LE(elapsed_since(start).count(), kAbortAfterMilliseconds * (kAllowedOvershoot - 1));
}

// The bytes that the heap holds for the program, as its allocator counts them.
size_t allocated_bytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // glibc maps large blocks separately and leaves them out of uordblks; hblkhd adds them.
    return heap.uordblks + heap.hblkhd;
#endif
}

TEST(Session, DoesNotGrowOverThousandsOfScans) {
    constexpr int kWarmUpScans = 100, kScans = 1000;
    // Spread over 1000 scans this is about 65 bytes each, so even a leak of 66 bytes a scan goes
    // over it.
    constexpr size_t kAllowedGrowth = 64 * 1024;
    Session session(kEveryReader);
    Image image(400, 300);
    image.paste(draw({.symbology = Symbology::kCode128, .data = "A4-2026", .modulePixels = 2}), 0, 0)
        .paste(draw({.symbology = Symbology::kQrCode, .data = "Letter 17"}), 0, 140)
        .paste(draw({.symbology = Symbology::kDataMatrix, .data = "Box 9"}), 250, 140);
    const PackedRows rows = image.packed(Depth::kGrey, RowOrder::kTopDown);
    const auto scan = [&] {
        return mtScanBarCodeFromBitmapA(session.handle(), 0, rows.width, rows.height, rows.bytesPerRow, 1,
                                        rows.bitsPerPixel, rows.bytes.data());
    };
    // Lets whatever the session allocates once and keeps settle before the first measurement.
    // Demanding 3 barcodes makes sure that full scans are measured.
    for (int i = 0; i < kWarmUpScans; ++i) ASSERT_EQ(scan(), 3);
    const size_t before = allocated_bytes();
    for (int i = 0; i < kScans; ++i) ASSERT_EQ(scan(), 3);
    const size_t after = allocated_bytes();
    // Adds to `before` instead of subtracting it from `after`, because the unsigned difference
    // would wrap round if the heap had shrunk.
    EXPECT_LE(after, before + kAllowedGrowth) << "from " << before << " to " << after << " bytes";
}

}  // namespace
}  // namespace vemrak::test
