/*
 * Writes a small TIFF in many layouts, copies its page with vemrakTifCopyPage and compares pixels
 * and tags of the copy with the source. A test describes the page as a Layout, write_page fills it
 * with a computed pattern, and copy_of_source makes the copy and reopens it from disk. For files
 * that libtiff will not write, patch_source changes a tag in the finished source, which therefore
 * has to be closed first.
 */
#include "input/split/tiff_copier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "input/split/tiff_tags.h"
#include "tests/support/files.h"

namespace vemrak {
namespace {

using Tiff = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
using Pixels = std::vector<uint32_t>;

// Neither side is a multiple of 32 and the height is none of 8, so the last strips and tiles are
// only partly covered by the picture: 50 rows make six strips of 8 and one of 2.
constexpr uint32_t kWidth = 72, kHeight = 50;

// The defaults describe an LZW compressed RGB page in strips. Tests fill the fields by position or
// by name, so their order matters. A tileSide other than 0 selects tiles, and rowsPerStrip is then
// ignored.
struct Layout {
    const char* name;
    uint16_t compression = COMPRESSION_LZW;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t bits = 8;
    uint16_t samples = 3;
    uint16_t planes = PLANARCONFIG_CONTIG;
    uint32_t rowsPerStrip = 8;  // 0: no such tag
    uint32_t tileSide = 0;
    std::function<void(TIFF*)> addTags = [](TIFF*) {};
};

// Smooth enough for JPEG, and different in every row, column and sample.
std::vector<uint8_t> pattern(const Layout& layout, size_t rowBytes, uint32_t top, uint32_t rows, int plane) {
    // Separate planes hold one sample per pixel, so `plane` takes over the part that the sample's
    // position plays in contiguous data.
    const size_t samples = layout.planes == PLANARCONFIG_CONTIG ? layout.samples : 1;
    std::vector<uint8_t> bytes(rowBytes * rows);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // In the RGB layout with top 10, byte 7 of the first row is sample 1 of pixel 2: 10 + 0 +
        // 2 + 60 = 72. The 60 between samples makes swapped channels or planes visible, and sums
        // above 255 wrap round.
        bytes[i] = static_cast<uint8_t>(top + i / rowBytes + i % rowBytes / samples + 60 * (i % samples + plane));
    }
    return bytes;
}

void write_page(TIFF* tiff, const Layout& layout) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planes);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    if (layout.tileSide) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
    } else if (layout.rowsPerStrip) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    }
    // The compression has to be set by now, because libtiff knows tags such as JPEGCOLORMODE or
    // GROUP3OPTIONS only once their codec is chosen. The pixel data has to come later, since it
    // depends on these tags.
    layout.addTags(tiff);
    for (int plane = 0; plane < (layout.planes == PLANARCONFIG_CONTIG ? 1 : layout.samples); ++plane) {
        // Rows are written in ascending order and one plane after the other, as libtiff cannot go
        // back within a compressed strip.
        for (uint32_t y = 0; y < kHeight; y += layout.tileSide ? layout.tileSide : 1) {
            if (!layout.tileSide)
                TIFFWriteScanline(tiff, pattern(layout, TIFFScanlineSize(tiff), y, 1, plane).data(), y, plane);
            for (uint32_t x = 0; layout.tileSide && x < kWidth; x += layout.tileSide) {
                // Passing x + y as the top continues the pattern across tile borders, so 8-bit
                // samples form the same picture in tiles as in strips. Tiles at the right and
                // bottom edges are written in full, beyond the picture.
                TIFFWriteTile(tiff, pattern(layout, TIFFTileRowSize(tiff), x + y, layout.tileSide, plane).data(), x, y,
                              0, plane);
            }
        }
    }
    TIFFWriteDirectory(tiff);
}

// Decodes to 8-bit RGBA whatever the layout, so pages stored differently can be compared. Stopping
// on errors turns a damaged strip or tile into a test failure.
Pixels pixels_of(TIFF* tiff) {
    Pixels pixels(kWidth * kHeight);
    EXPECT_TRUE(TIFFReadRGBAImage(tiff, kWidth, kHeight, pixels.data(), /*stop on error*/ 1));
    return pixels;
}

// Compares channel by channel, as one difference over the whole 32-bit value would mean nothing:
// 0xFF102030 and 0xFF182030 differ by 8. Both vectors must have the same size.
int largest_difference(const Pixels& a, const Pixels& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(largest, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
        }
    }
    return largest;
}

class TiffCopier : public testing::Test {
protected:
    // The handler applies to the whole process. Some sources are odd on purpose, and libtiff's
    // warnings about them would only clutter the output; its errors are still printed.
    void SetUp() override { TIFFSetWarningHandler(nullptr); }

    Tiff open(const std::string& path, const char* mode = "r") { return Tiff(TIFFOpen(path.c_str(), mode)); }

    // vemrakTifCopyPage leaves the directory open, so the caller writes it. The inner block closes
    // the target before it is opened for reading, and the tests thus see what reached the disk.
    Tiff copy_of_source() {
        {
            const Tiff to = open(target, "w");
            EXPECT_TRUE(vemrakTifCopyPage(open(source).get(), to.get()));
            EXPECT_TRUE(TIFFWriteDirectory(to.get()));
        }
        return open(target);
    }

    // Overwrites the value of a SHORT entry in the source's directory, for what libtiff refuses to write.
    void patch_source(uint16_t tag, char value) {
        std::string file = test::read_file(source);
        // A directory entry begins with the tag, the type and a count of 1, eight bytes in
        // little-endian order, and the value follows. Orientation, tag 274, begins with the bytes
        // 0x12 and 0x01. Only the low byte of the value is replaced, which is enough for values up
        // to 255.
        const char entry[] = {char(tag), char(tag >> 8), TIFF_SHORT, 0, 1, 0, 0, 0};
        // Searching from the end finds the directory, which libtiff writes behind the pixel data,
        // and not the same bytes within the picture.
        file.at(file.rfind(std::string(entry, sizeof entry)) + sizeof entry) = value;
        test::write_file(source, file);
    }

    test::TemporaryFolder folder;
    std::string source = folder.file("source.tif"), target = folder.file("target.tif");
};

TEST_F(TiffCopier, KeepsThePictureAndTheLayout) {
    const auto palette = [](TIFF* tiff) {
        uint16_t red[16], green[16], blue[16];
        // The three ramps differ in every entry, so exchanged or shortened colour tables change
        // the pixels. The largest value, 65535, just fits into 16 bits.
        for (uint16_t i = 0; i < 16; ++i) red[i] = i * 4000, green[i] = 65535 - i * 3000, blue[i] = i % 2 * 50000;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red, green, blue);
    };
    const auto alpha = [](TIFF* tiff) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    };
    // With this mode libtiff accepts RGB rows and converts them to YCbCr itself. It is a setting
    // of the open file and is not stored in it.
    const auto from_rgb = [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); };
    const Layout kLayouts[] = {
        {"Group 4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1},
        {"Group 3, black is zero", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISBLACK, 1, 1},
        {"16-bit grey", COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_MINISBLACK, 16, 1},
        {.name = "palette", .photometric = PHOTOMETRIC_PALETTE, .bits = 4, .samples = 1, .addTags = palette},
        {.name = "alpha", .samples = 4, .addTags = alpha},
        {.name = "no strip size", .rowsPerStrip = 0},
        {.name = "separate strips", .planes = PLANARCONFIG_SEPARATE},
        {.name = "separate, no strip size", .planes = PLANARCONFIG_SEPARATE, .rowsPerStrip = 0},
        {.name = "tiles", .tileSide = 32},
        {.name = "separate tiles", .planes = PLANARCONFIG_SEPARATE, .tileSide = 16},
        {"grey JPEG", COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 8, 1},
        {"RGB JPEG in strips too low for YCbCr", COMPRESSION_JPEG},
        {"YCbCr JPEG", COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, 3, PLANARCONFIG_CONTIG, 16, 0, from_rgb},
    };
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        write_page(open(source, "w").get(), layout);
        const Tiff copy = copy_of_source();
        ASSERT_TRUE(copy);
        // JPEG loses a little when data is encoded again, so 8 steps per channel are allowed. The
        // other layouts must match exactly.
        EXPECT_LE(largest_difference(pixels_of(copy.get()), pixels_of(open(source).get())),
                  layout.compression == COMPRESSION_JPEG ? 8 : 0);
        EXPECT_EQ(tiff_field<uint16_t>(copy.get(), TIFFTAG_COMPRESSION), layout.compression);
        EXPECT_EQ(tiff_field<uint16_t>(copy.get(), TIFFTAG_PLANARCONFIG), layout.planes);
        // Layouts in strips expect 0 here, which is what tiff_field has to give for an absent tag.
        EXPECT_EQ(tiff_field<uint32_t>(copy.get(), TIFFTAG_TILEWIDTH), layout.tileSide);
    }
}

TEST_F(TiffCopier, TilesThatCannotBeWrittenAreCutAnew) {
    // One tile of 80 by 80 covers the whole picture. The mode "wl" forces little-endian order,
    // which patch_source needs.
    write_page(open(source, "wl").get(), {.compression = COMPRESSION_NONE, .tileSide = 80});
    const Pixels picture = pixels_of(open(source).get());
    // A tile length of 56 is no multiple of 16, so libtiff will not write it, though it can still
    // be read. The uncompressed tile has the same rows at the same places, and 56 of them still
    // cover all 50 rows of the picture. The copy rounds up to 64.
    patch_source(TIFFTAG_TILELENGTH, 56);
    const Tiff copy = copy_of_source();
    EXPECT_EQ(tiff_field<uint32_t>(copy.get(), TIFFTAG_TILELENGTH), 64u);
    EXPECT_EQ(pixels_of(copy.get()), picture);
}

TEST_F(TiffCopier, OldStyleJpegBecomesJpeg) {
    // A single strip that is a whole JPEG file is valid in the old style too.
    write_page(open(source, "wl").get(), {.compression = COMPRESSION_JPEG,
                                          .photometric = PHOTOMETRIC_YCBCR,
                                          .rowsPerStrip = kHeight,
                                          .addTags = [](TIFF* tiff) {
                                              TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
                                              // Without a separate table tag, the tables stay
                                              // inside the strip, which makes it a complete JPEG
                                              // file.
                                              TIFFSetField(tiff, TIFFTAG_JPEGTABLESMODE, 0);
                                          }});
    const Pixels picture = pixels_of(open(source).get());
    patch_source(TIFFTAG_COMPRESSION, COMPRESSION_OJPEG);
    const Tiff copy = copy_of_source();
    EXPECT_EQ(tiff_field<uint16_t>(copy.get(), TIFFTAG_COMPRESSION), COMPRESSION_JPEG);
    EXPECT_EQ(tiff_field<uint16_t>(copy.get(), TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_YCBCR);
    EXPECT_LE(largest_difference(pixels_of(copy.get()), picture), 8);
}

TEST_F(TiffCopier, TurnsOrientationsThatItCannotKeepIntoTheirNearestKin) {
    // 1, 4, 5 and 8 are kept, 2 and 6 become 1, and 3 and 7 become 4. The value 9 lies outside the
    // eight that TIFF defines and becomes 1.
    constexpr std::pair<char, uint16_t> kOrientations[] = {{1, 1}, {2, 1}, {3, 4}, {4, 4}, {5, 5},
                                                           {6, 1}, {7, 4}, {8, 8}, {9, 1}};
    for (const auto& [from, to] : kOrientations) {
        // The tag is first written with a valid value so that the directory has an entry to patch,
        // because libtiff refuses to set 9.
        write_page(open(source, "w").get(),
                   {.addTags = [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP); }});
        patch_source(TIFFTAG_ORIENTATION, from);
        EXPECT_EQ(tiff_field<uint16_t>(copy_of_source().get(), TIFFTAG_ORIENTATION), to) << int{from};
    }
}

TEST_F(TiffCopier, CarriesTagsOver) {
    const auto tags = [](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 204.0);
        TIFFSetField(tiff, TIFFTAG_ARTIST, "Mailroom");
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
        TIFFSetField(tiff, TIFFTAG_BADFAXLINES, 7);
        TIFFSetField(tiff, TIFFTAG_FAXSUBADDRESS, "42");
        // The sizes 4 and 6 include the terminating NUL, so both values can be compared as C
        // strings after reading.
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, 4, "icc");
        TIFFSetField(tiff, TIFFTAG_INKNAMES, 6, "sepia");
        // The page number is the exception among these tags: the copy must hold 0 of 0, not 3 of
        // 7.
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, 3, 7);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_LEFTTOP);
    };
    write_page(open(source, "w").get(),
               {"", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 1, 1, PLANARCONFIG_CONTIG, 8, 0, tags});
    const Tiff copy = copy_of_source();
    EXPECT_EQ(tiff_field<float>(copy.get(), TIFFTAG_XRESOLUTION), 204);
    EXPECT_STREQ(tiff_field<const char*>(copy.get(), TIFFTAG_ARTIST), "Mailroom");
    EXPECT_EQ(tiff_field<uint32_t>(copy.get(), TIFFTAG_GROUP3OPTIONS), uint32_t{GROUP3OPT_2DENCODING});
    EXPECT_EQ(tiff_field<uint32_t>(copy.get(), TIFFTAG_BADFAXLINES), 7u);
    EXPECT_STREQ(tiff_field<const char*>(copy.get(), TIFFTAG_FAXSUBADDRESS), "42");
    EXPECT_STREQ(tiff_field<const char*>(copy.get(), TIFFTAG_INKNAMES), "sepia");
    EXPECT_EQ(tiff_field<uint16_t>(copy.get(), TIFFTAG_ORIENTATION), ORIENTATION_LEFTTOP);
    uint32_t profileSize = 0;
    // The pointer leads into memory that belongs to the open TIFF, so it is valid only as long as
    // `copy`.
    const char* profile = nullptr;
    ASSERT_TRUE(TIFFGetField(copy.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile));
    EXPECT_STREQ(profile, "icc");
    // TIFFGetField leaves its arguments alone when a tag is absent. Starting from 9, a sum of 0
    // therefore proves that the tag is there and that both of its numbers are 0.
    uint16_t page = 9, pages = 9;
    TIFFGetField(copy.get(), TIFFTAG_PAGENUMBER, &page, &pages);
    EXPECT_EQ(page + pages, 0);
}

}  // namespace
}  // namespace vemrak
