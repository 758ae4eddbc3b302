// Every variant of every image format, whole and damaged, from a file and from memory.
#include "tests/support/formats.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/files.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

constexpr const char* kValue = "FMT-1";

struct Variant {
    std::string fileName;
    std::string bytes;
};

// All variants show the same label, so one expected value serves for each of them. Some names have
// an extension in capitals or mixed case, which the scans from a file have to cope with.
std::vector<Variant> variants() {
    using enum TiffColours;
    const Image page = labelled_page(kValue);
    const Image soft = page.faded(50, 210);  // mid-tones take the engine's grey road
    return {
        {"group4.tif", tiff_bytes({{.image = page, .compression = TiffCompression::kGroup4}})},
        {"big-endian.TIFF", tiff_bytes({{.image = page, .compression = TiffCompression::kNone}}, true)},
        {"black-is-zero.tif", tiff_bytes({{page, 1, kBlackIsZero}})},
        {"tiled.tif", tiff_bytes({{.image = page, .tiled = true}})},
        {"grey4.tif", tiff_bytes({{page, 4, kBlackIsZero}})},
        {"grey4-white-is-zero.tif", tiff_bytes({{page, 4, kWhiteIsZero}})},
        {"grey8.tif", tiff_bytes({{soft, 8, kBlackIsZero}})},
        {"grey8-white-is-zero.tif", tiff_bytes({{soft, 8, kWhiteIsZero}})},
        {"two-level-white-is-zero.tif", tiff_bytes({{page, 8, kWhiteIsZero}})},
        {"grey8-tiled.tif", tiff_bytes({{.image = soft, .bitsPerSample = 8, .tiled = true}})},
        {"grey16.tif", tiff_bytes({{soft, 16, kWhiteIsZero}})},
        {"palette.tif", tiff_bytes({{page, 8, kPalette}})},
        {"rgb.tif", tiff_bytes({{soft, 8, kRgb}})},
        {"grey.jpg", jpeg_bytes(soft)},
        {"colour.Jpeg", jpeg_bytes(soft, Depth::kColour)},
        {"grey.png", png_bytes(soft)},
        {"grey16.png", png_bytes(page, PngKind::kGrey16)},
        {"grey-alpha.png", png_bytes(page, PngKind::kGreyAlpha)},
        {"palette.png", png_bytes(page, PngKind::kPalette)},
        {"rgb.PNG", png_bytes(soft, PngKind::kRgb)},
        {"plain.gif", gif_bytes(soft)},
        {"interlaced.gif", gif_bytes(page, true)},
        {"transparent.gif", gif_bytes(page, false, true)},
        {"mono.bmp", bmp_bytes(page, {.bitsPerPixel = 1})},
        {"mono-white-first.bmp", bmp_bytes(page, {.bitsPerPixel = 1, .whiteFirst = true})},
        {"mono-long-header.bmp", bmp_bytes(page, {.bitsPerPixel = 1, .headerSize = 124, .whiteFirst = true})},
        {"palette4.bmp", bmp_bytes(page, {.bitsPerPixel = 4, .whiteFirst = true})},
        {"grey.bmp", bmp_bytes(soft)},
        {"palette8-long-header.bmp", bmp_bytes(soft, {.headerSize = 108, .whiteFirst = true})},
        {"core-header.bmp", bmp_bytes(soft, {.headerSize = 12, .whiteFirst = true})},
        {"top-down.bmp", bmp_bytes(soft, {.topDown = true})},
        {"rgb.bmp", bmp_bytes(soft, {.bitsPerPixel = 24})},
        {"bit-fields.bmp", bmp_bytes(soft, {.bitsPerPixel = 32, .bitFields = true})},
    };
}

TEST(Formats, EveryVariantShowsThePicture) {
    const TemporaryFolder folder;
    // One session scans all the variants, each from a file and then from memory, so anything that
    // one format leaves behind would disturb the next.
    Session session;
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.fileName);
        write_file(folder.file(variant.fileName), variant.bytes);
        EXPECT_TRUE(is_the_label(session.scan_file(folder.file(variant.fileName)), kValue));
        EXPECT_TRUE(is_the_label(session.results(scan_bytes(session, variant.bytes)), kValue));
    }
}

TEST(Formats, ContentDecidesWhenTheNameMisleads) {
    const TemporaryFolder folder;
    const Image page = labelled_page(kValue);
    Session session;
    for (const std::string& bytes :
         {tiff_bytes({{page}}), jpeg_bytes(page), png_bytes(page), gif_bytes(page), bmp_bytes(page)}) {
        // Each content is stored under each name, 45 pairs in all, including names of formats that
        // it is not, unknown extensions and none.
        for (const char* name : {"a.tif", "a.jpg", "a.png", "a.gif", "a.bmp", "a.pdf", "a.dat", "a.txt", "a"}) {
            SCOPED_TRACE(bytes.substr(0, 4) + " as " + name);
            write_file(folder.file(name), bytes);
            EXPECT_TRUE(is_the_label(session.scan_file(folder.file(name)), kValue));
            // A misleading name is not even worth a warning.
            EXPECT_EQ(mtGetLastError(session.handle()), 0);
        }
    }
}

// The sanitizers are the judges here; the test itself only asks for no wrong value and a session that still works.
TEST(Formats, DamagedFilesGiveAnAnswer) {
    constexpr size_t kHeaderLength = 60;
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(6);
    Session session("<TimeOut>200</><MaxThreads>1</>");
    testing::internal::CaptureStderr();  // libjpeg and libpng complain there
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.fileName);
        // Three kinds of damage take turns, so each variant suffers each kind four times.
        for (int round = 0; round < 12; ++round) {
            std::string bytes = variant.bytes;
            // The remainder can be 0, so an empty input is possible too.
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
            // The remainder is taken before the shift, so one of the four lowest bits flips: 1, 2,
            // 4 or 8.
            if (round % 3 == 1) bytes[random() % kHeaderLength] ^= static_cast<char>(1 << random() % 4);
            // Stays four bytes away from the end, so the value that is written fits in.
            if (round % 3 == 2) poke(bytes, random() % (bytes.size() - 4), random());
            // A string has a terminating zero behind its content, which would hide a read one byte
            // too far. The vector holds just the bytes, so a sanitizer notices.
            const std::vector<char> exact(bytes.begin(), bytes.end());
            const int count = mtScanBarCodeFromString(session.handle(), exact.data(), exact.size());
            // A failed scan gives a negative count and skips the loop; finding nothing is a valid
            // answer as well.
            for (int i = 1; i <= count; ++i) EXPECT_STREQ(mtGetBarString(session.handle(), i), kValue);
        }
        // After twelve damaged inputs, the sound one must still scan in the same session.
        EXPECT_EQ(scan_bytes(session, variant.bytes), 1);
    }
    // Ends the capture and drops the text, since the complaints are expected.
    testing::internal::GetCapturedStderr();
}

TEST(Formats, CutJpegIsReadAsFarAsItGoesAndCutPngIsNot) {
    const Image page = labelled_page(kValue).faded(50, 210).noisy(4);
    // Keeps nine tenths, so of 1000 bytes 900 remain. In the JPEG that still covers the label.
    const auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() * 9 / 10); };
    Session session;
    EXPECT_TRUE(is_the_label(session.results(scan_bytes(session, cut(jpeg_bytes(page)))), kValue));
    EXPECT_EQ(scan_bytes(session, cut(png_bytes(page))), -1);
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_UNREADABLE);
}

TEST(Formats, AbsurdSizesAreRefused) {
    const Image page = labelled_page(kValue);
    std::string jpeg = jpeg_bytes(page), gif = gif_bytes(page), tiff = tiff_bytes({{page, 8}});
    // The length is given because the literal contains zero bytes, and without it the view would
    // end at the first of them.
    constexpr std::string_view kSamplesPerPixelEntry("\x15\x01\x03\0\x01\0\0\0", 8);
    // The value follows right behind the eight bytes that are searched for.
    poke(tiff, tiff.rfind(kSamplesPerPixelEntry) + kSamplesPerPixelEntry.size(), 60000);
    // Behind the two bytes of the marker come two of length and one of precision, so offset 5 is
    // where height and width start. The four bytes set both to 0xF0F0, which is 61680, in either
    // byte order.
    poke(jpeg, jpeg.find("\xFF\xC0") + 5, 0xF0F0F0F0);
    // In a GIF, width and height follow the signature of six bytes, so both become 65535.
    poke(gif, 6, 0xFFFFFFFF);
    Session session;
    EXPECT_EQ(scan_bytes(session, jpeg), -1);
    EXPECT_EQ(scan_bytes(session, gif), -1);
    EXPECT_EQ(scan_bytes(session, tiff), -2);
    // These have just 131072 pixels, so it is the length of one side that has to be refused here,
    // not the amount of memory.
    EXPECT_EQ(scan_bytes(session, tiff_bytes({{Image(65536, 2)}})), -2);
    EXPECT_EQ(scan_bytes(session, bmp_bytes(Image(65536, 2))), -2);
}

}  // namespace
}  // namespace vemrak::test
