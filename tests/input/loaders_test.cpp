// The bitmaps that the loaders hand to the image utilities and the PDF back-ends.
#include <gtest/gtest.h>

#include "engine/state.h"
#include "input/bitmap_copy.h"
#include "input/bmp.h"
#include "input/jpeg_loader.h"
#include "input/png_loader.h"
#include "input/tiff_loader.h"
#include "input/tiff_open.h"
#include "tests/support/files.h"
#include "tests/support/formats.h"

namespace vemrak {
namespace {

using Row = std::vector<int>;

// White, with a black top left pixel.
test::Image marked(int width, int height) {
    return test::Image(width, height).fill(0, 0, 1, 1, test::kBlack);
}

Bytes bytes_of(const std::string& file) {
    return bytes_at(file.data(), file.size());
}

// memoryRow counts rows as they lie in memory, so the picture's top row is row 0 of a top-down
// bitmap but the last row of a bottom-up one. The count is in bytes, not pixels, and must stay
// within the row.
Row start_of_row(const OwnedBitmap& image, int memoryRow, int count) {
    const uint8_t* row = memory_row(image.bitmap, memoryRow);
    return {row, row + count};
}

// The top row follows from the bits. One-bit white-is-zero stores the black corner as 1 and the
// white rest as 0, giving 0x80, whose complement is 0x7F. With two bits a sample and black at
// zero, the corner is 00 and the next three pixels are 11, so the first byte is 00111111, or 0x3F.
// The palette case yields three zero bytes for the black pixel, then the first byte of a white
// one.
TEST(Loaders, TiffRowsComeInTheOrderAndPolarityAskedFor) {
    using enum test::TiffColours;
    const struct {
        const char* name;
        int bitsPerSample;
        test::TiffColours colours;
        bool invert;
        int bitsPixel;
        Row topRow;
        int photometric;
    } cases[] = {
        {"two-level bits stay as stored", 1, kWhiteIsZero, false, 1, {0x80}, 0},
        {"white-is-zero is complemented on request", 1, kWhiteIsZero, true, 1, {0x7F}, 0},
        {"black-is-zero never is", 1, kBlackIsZero, true, 1, {0x7F}, 1},
        {"grey always has black at 0", 8, kWhiteIsZero, false, 8, {0, 255}, 1},
        {"an odd depth passes for two levels", 2, kBlackIsZero, false, 1, {0x3F}, 0},
        {"a palette becomes colour", 8, kPalette, false, 24, {0, 0, 0, 255}, 3},
    };
    BarcodeState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At one bit a pixel, eight pixels fill one byte exactly, so no padding bits enter the
        // comparison.
        const std::string file = test::tiff_bytes({{marked(8, 3), c.bitsPerSample, c.colours}});
        for (const RowOrder order : {RowOrder::kTopDown, RowOrder::kBottomUp}) {
            // The opened TIFF is a temporary that lives until the end of this statement, so it is
            // still open while the loader reads from it.
            const auto page =
                vemrakLoadTifImage(state, vemrakTIFFOpenMemory(state, bytes_of(file)).get(), order, c.invert);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->image.bitmap.bitsPixel, c.bitsPixel);
            EXPECT_EQ(page->photometric, c.photometric);
            EXPECT_EQ(start_of_row(page->image, order == RowOrder::kTopDown ? 0 : 2, c.topRow.size()), c.topRow);
        }
    }
}

// Rows are padded to a multiple of four bytes. A grey row of 101 bytes grows to 104 and the width
// grows with it, so the three extra bytes must be white or they would show as a black edge. A
// colour row of 303 bytes grows to 304, but one byte is no whole pixel and the width stays 101.
TEST(Loaders, JpegPaddingIsWhiteAndCountsAsWidth) {
    BarcodeState state;
    const test::Image black(101, 2, test::kBlack);
    const auto grey = vemrakLoadJPEGImage(state, bytes_of(test::jpeg_bytes(black)), RowOrder::kBottomUp);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->image.bitmap.width, 104);
    // Byte 100 is the last real pixel, and 101 to 103 are the padding.
    EXPECT_EQ(Row(grey->image.bitmap.bits + 100, grey->image.bitmap.bits + 104), (Row{0, 255, 255, 255}));

    const auto colour =
        vemrakLoadJPEGImage(state, bytes_of(test::jpeg_bytes(black, test::Depth::kColour)), RowOrder::kBottomUp);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->image.bitmap.width, 101);
    EXPECT_EQ(colour->image.bitmap.widthBytes, 304);
}

TEST(Loaders, PngGainsAnOpaqueFourthByte) {
    BarcodeState state;
    const auto page = vemrakLoadPNGImage(state, bytes_of(test::png_bytes(marked(2, 2), test::PngKind::kPalette)));
    ASSERT_TRUE(page);
    // Of two rows, memory row 1 is the picture's top one, as rows lie bottom-up. Its eight bytes
    // are a black and a white pixel of four bytes each.
    EXPECT_EQ(start_of_row(page->image, 1, 8), (Row{0, 0, 0, 255, 255, 255, 255, 255}));
}

// The buffer holds the path of a sound image, which must not be opened.
TEST(Loaders, EmptyBufferIsNeverTakenForAPath) {
    const test::TemporaryFolder folder;
    const std::string jpeg = folder.file("page.jpg"), png = folder.file("page.png");
    test::write_file(jpeg, test::jpeg_bytes(marked(8, 8)));
    test::write_file(png, test::png_bytes(marked(8, 8)));
    BarcodeState state;
    // Both files must load by path first; otherwise the refusals below could come from a bad image
    // instead of the zero length.
    ASSERT_TRUE(vemrakLoadJPEGFile(state, jpeg.c_str()));
    ASSERT_TRUE(vemrakLoadPNGFile(state, png.c_str()));
    EXPECT_FALSE(vemrakLoadJPEGImage(state, bytes_at(jpeg.c_str(), 0), RowOrder::kBottomUp));
    EXPECT_FALSE(vemrakLoadPNGImage(state, bytes_at(png.c_str(), 0)));
}

TEST(Loaders, BmpBecomesUprightGrey) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        const auto grey =
            bmp24ToGrey(bytes_of(test::bmp_bytes(marked(5, 3), {.bitsPerPixel = 24, .topDown = topDown})));
        ASSERT_TRUE(grey);
        // Row 2 of three is the top row whichever way the file stored them, so both directions
        // must end up bottom-up.
        EXPECT_EQ(start_of_row(*grey, 2, 2), (Row{0, 255}));

        const std::string paletted = test::bmp_bytes(marked(5, 3), {.whiteFirst = true, .topDown = topDown});
        const BitmapCopy copy = mtCopyBitmapBits(bmpBytesToDibSection(bytes_of(paletted)).get());
        ASSERT_TRUE(copy.image);
        EXPECT_EQ(start_of_row(*copy.image, 2, 2), (Row{0, 255}));
        // A file with a palette is not converted here but refused, since its bytes are indexes and
        // not colours.
        EXPECT_FALSE(bmp24ToGrey(bytes_of(paletted)));
    }
}

TEST(Loaders, NoBmpHeaderFieldLeadsOutOfTheData) {
    // The sound file is 5 x 3 at one byte a pixel, so each row takes 8 bytes and the pixels 24.
    // They start at 14 + 40 + 1024 = 1078; one byte later, 23 would be left. Width 9 is the first
    // that needs rows of 12 bytes, 36 in all, and a fourth row would need 32. The most negative
    // height has no positive counterpart in 32 bits, so it cannot simply be negated.
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
        int size = 4;
    } cases[] = {
        {"signature BA", 1, 'A', 1},
        {"pixels past the end", 10, 0xFFFFFFFF},
        {"pixels one byte late", 10, 14 + 40 + 1024 + 1},
        {"header longer than the file", 14, 0xFFFFFFF0},
        {"header too short", 14, 16},
        {"negative width", 18, 0x80000000},
        {"wider than the rows", 18, 9},
        {"huge width", 18, 0x7FFFFFFF},
        {"one row too many", 22, 4},
        {"most negative height", 22, 0x80000000},
        {"two planes", 26, 2, 2},
        {"no depth", 28, 0, 2},
        {"run-length coding", 30, 1},
    };
    const std::string sound = test::bmp_bytes(marked(5, 3));
    ASSERT_TRUE(parse_bmp(bytes_of(sound)));
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so a refusal can be put down to the one field
        // changed.
        std::string file = sound;
        test::poke(file, c.offset, c.value, c.size);
        EXPECT_FALSE(parse_bmp(bytes_of(file))) << c.name;
    }

    std::string endlessTable = sound;
    // Offset 46 holds the number of palette entries.
    test::poke(endlessTable, 46, 0xFFFFFFFF);
    // A BMP file states where its pixels start, so the count may be cut down to what the data
    // holds: the information ends with the file. A packed DIB has its pixels straight after the
    // table, so there the same count leaves them no place and it is refused.
    EXPECT_EQ(parse_bmp(bytes_of(endlessTable)).value().information.size(), sound.size() - kBmpFileHeaderSize);
    EXPECT_FALSE(parse_packed_dib(bytes_of(endlessTable).subspan(kBmpFileHeaderSize)));
}

}  // namespace
}  // namespace vemrak
