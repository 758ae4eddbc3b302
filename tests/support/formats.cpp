/*
 * Turns pictures into the bytes of TIFF, JPEG, PNG, GIF, DIB and BMP files. TIFF goes through
 * libtiff and a temporary file, JPEG and PNG are compressed in memory by their libraries, and GIF
 * and the bitmaps are put together by hand from little-endian fields. The TIFF, JPEG and bitmap
 * writers share one row packer, which lays out grey samples at the depth asked for. A finished
 * little-endian TIFF can then be altered by following its chain of directories and overwriting a
 * link.
 */
#include "tests/support/formats.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "tests/support/files.h"

namespace vemrak::test {
namespace {

constexpr int kRowsPerStrip = 16;
// TIFF wants tile sides that are multiples of 16.
constexpr int kTileSide = 48;

// Grows the string by `size` zero bytes and has poke fill them, low byte first: 0x0102 in 2 bytes
// becomes 02 01.
void append(std::string& bytes, uint32_t value, int size) {
    bytes.resize(bytes.size() + size);
    poke(bytes, bytes.size() - size, value, size);
}

// Row `y` with `samples` equal samples a pixel, highest bits first. `inverse` makes white 0.
std::string pack_row(const Image& image, int y, int bits, int samples, bool inverse) {
    // Rounds up to whole bytes: 10 samples of 1 bit take 2 bytes, and the 6 bits left over stay 0.
    std::string row((image.width() * samples * bits + 7) / 8, '\0');
    for (int sample = 0; sample < image.width() * samples; ++sample) {
        const int grey = image.at(sample / samples, y) ^ (inverse ? 255 : 0);
        if (bits == 16) {
            // Two equal bytes scale 255 to 65535 and read the same in either byte order.
            row[2 * sample] = row[2 * sample + 1] = static_cast<char>(grey);
        } else {
            // Keeps the highest bits of the grey and moves them to the sample's place. With 4
            // bits, grey 200 gives 12, which sample 0 puts in the high half of byte 0 and sample 1
            // in the low half.
            row[sample * bits / 8] |= static_cast<char>(grey >> (8 - bits) << (8 - bits - sample * bits % 8));
        }
    }
    return row;
}

int samples_of(const TiffPage& page) {
    return page.colours == TiffColours::kRgb ? 3 : 1;
}

// Separate planes hold one sample a pixel. Since red, green and blue are equal here, the same
// bytes serve for each plane.
std::string pack_block(const TiffPage& page, const Image& block) {
    const bool inverse = page.colours == TiffColours::kWhiteIsZero || page.colours == TiffColours::kPalette;
    std::string bytes;
    for (int y = 0; y < block.height(); ++y) {
        bytes += pack_row(block, y, page.bitsPerSample, page.separatePlanes ? 1 : samples_of(page), inverse);
    }
    return bytes;
}

void describe_page(TIFF* tiff, const TiffPage& page) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.image.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.image.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples_of(page));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, static_cast<int>(page.colours));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<int>(page.compression));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, page.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.xResolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.yResolution);
    if (page.colours == TiffColours::kPalette) {
        std::vector<uint16_t> levels;
        // Index 0 is white and 255 black, the reverse of the greys, which is why pack_block
        // inverts palette pages: grey 200 is stored as 55 and looked up as 200 * 257.
        for (int index = 0; index < 256; ++index) levels.push_back(static_cast<uint16_t>((255 - index) * 257));
        // libtiff copies 1 << BITSPERSAMPLE entries from each table, so that tag has to be set
        // before this one.
        TIFFSetField(tiff, TIFFTAG_COLORMAP, levels.data(), levels.data(), levels.data());
    }
}

void write_strips(TIFF* tiff, const TiffPage& page) {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
    const Image& image = page.image;
    const int stripsPerPlane = (image.height() + kRowsPerStrip - 1) / kRowsPerStrip;
    // Strips are numbered plane after plane. An image of 40 rows has 3 strips a plane, so strip 4
    // is the second of the second plane and starts at row 16.
    for (int strip = 0; strip < stripsPerPlane * (page.separatePlanes ? samples_of(page) : 1); ++strip) {
        const int top = strip % stripsPerPlane * kRowsPerStrip;
        // A strip is lost if it starts at or after the row: with firstLostRow at 20, the strip
        // from row 16 is intact and the one from row 32 is lost.
        if (top >= page.firstLostRow) {
            std::string noise(8, '\xFF');
            // The raw call stores the bytes as they are, past the compressor.
            TIFFWriteRawStrip(tiff, strip, noise.data(), std::ssize(noise));
        } else {
            // The last strip holds just the rows that remain.
            const int rows = std::min(kRowsPerStrip, image.height() - top);
            std::string bytes = pack_block(page, image.cropped(0, top, image.width(), rows));
            TIFFWriteEncodedStrip(tiff, strip, bytes.data(), std::ssize(bytes));
        }
    }
}

void write_tiles(TIFF* tiff, const TiffPage& page) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTileSide);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTileSide);
    for (int top = 0; top < page.image.height(); top += kTileSide) {
        for (int left = 0; left < page.image.width(); left += kTileSide) {
            // libtiff expects full tiles, so the crop reaches past the right and bottom edges
            // where the image ends sooner.
            std::string bytes = pack_block(page, page.image.cropped(left, top, kTileSide, kTileSide));
            TIFFWriteTile(tiff, bytes.data(), left, top, 0, 0);
        }
    }
}

// Lists the image rows in the order in which the file stores them. Interlaced, a height of 10
// gives 0 8, 4, 2 6, 1 3 5 7 9.
std::vector<int> gif_row_order(int height, bool interlaced) {
    using Passes = std::vector<std::pair<int, int>>;
    std::vector<int> rows;
    for (const auto& [first, step] : interlaced ? Passes{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : Passes{{0, 1}}) {
        for (int y = first; y < height; y += step) rows.push_back(y);
    }
    return rows;
}

std::string dib_header(const Image& image, const DibLayout& layout) {
    // The 12-byte core header has sides of 2 bytes and ends after the bits per pixel.
    const int sideSize = layout.headerSize == 12 ? 2 : 4;
    std::string header;
    append(header, layout.headerSize, 4);
    append(header, image.width(), sideSize);
    // A negative height marks rows stored from the top down; append writes it in two's complement.
    append(header, layout.topDown ? -image.height() : image.height(), sideSize);
    append(header, 1, 2);
    append(header, layout.bitsPerPixel, 2);
    if (layout.headerSize == 12) return header;

    append(header, layout.bitFields ? 3 : 0, 4);
    append(header, 0, 4);
    append(header, layout.pixelsPerMetre, 4);
    // Fills the rest of the 40 bytes with zeros, the vertical resolution included.
    header.resize(40);
    if (layout.bitFields) {
        // The masks follow a 40-byte header; in the longer headers the same place belongs to the
        // header itself.
        for (const uint32_t mask : {0xFF0000, 0xFF00, 0xFF}) append(header, mask, 4);
    }
    // Lengthens the header to 108 or 124 bytes, but never cuts off masks that follow one of 40.
    header.resize(std::max<size_t>(header.size(), layout.headerSize));
    return header;
}

std::string dib_information(const Image& image, const DibLayout& layout) {
    std::string bytes = dib_header(image, layout);
    const int colours = layout.bitsPerPixel <= 8 ? 1 << layout.bitsPerPixel : 0;
    for (int index = 0; index < colours; ++index) {
        // Spreads the greys evenly from 0 to 255: with 4 bits, index 1 is 17 and index 15 is 255.
        // `whiteFirst` turns the scale round, and dib_bytes inverts the pixels to match.
        const int grey = (index * 255 / (colours - 1)) ^ (layout.whiteFirst ? 255 : 0);
        // The product repeats the grey in three bytes; the fourth, which core tables lack, is 0.
        append(bytes, grey * 0x010101, layout.headerSize == 12 ? 3 : 4);
    }
    return bytes;
}

}  // namespace

// Does not grow the string: at() throws std::out_of_range for a byte past the end.
void poke(std::string& bytes, size_t offset, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.at(offset + i) = static_cast<char>(value >> 8 * i);
}

namespace {

uint32_t peek(const std::string& bytes, size_t offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(offset + i));
    return value;
}

constexpr size_t kFirstDirectoryLink = 4, kTiffEntrySize = 12;

// Where the offset of the next directory stands: after the count of entries and the entries.
size_t link_of(const std::string& bytes, uint32_t directory) {
    // A directory at 8 with 10 entries has its link at 8 + 2 + 120 = 130.
    return directory + 2 + kTiffEntrySize * peek(bytes, directory, 2);
}

}  // namespace

// Follows the links until one is 0, so the chain must have an end: a link back to an earlier
// directory would keep the loop going.
std::vector<uint32_t> tiff_directories(const std::string& bytes) {
    std::vector<uint32_t> directories;
    for (uint32_t directory = peek(bytes, kFirstDirectoryLink, 4); directory != 0;
         directory = peek(bytes, link_of(bytes, directory), 4)) {
        directories.push_back(directory);
    }
    return directories;
}

// Pages are counted along the chain as it now stands, so an earlier relink can change which
// directory a number means. A page beyond the chain throws std::out_of_range.
void relink_tiff_page(std::string& bytes, int page, uint32_t target) {
    poke(bytes, link_of(bytes, tiff_directories(bytes).at(static_cast<size_t>(page))), target);
}

std::string tiff_bytes(const std::vector<TiffPage>& pages, bool bigEndian) {
    const TemporaryFolder folder;
    const std::string path = folder.file("pages.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), bigEndian ? "wb" : "wl");
    if (!tiff) throw std::runtime_error("cannot write " + path);
    for (const TiffPage& page : pages) {
        describe_page(tiff, page);
        (page.tiled ? write_tiles : write_strips)(tiff, page);
        // Closes the page; the fields set next belong to a new directory.
        TIFFWriteDirectory(tiff);
    }
    // Has to come before the reading, since closing writes out what libtiff still holds.
    TIFFClose(tiff);
    return read_file(path);
}

namespace {

// A JPEG of the given size and colours, compressed in memory, with the defaults and what `write` adds and writes.
template <typename Write>
std::string compressed_jpeg(int width, int height, bool colour, Write write) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // With the standard handler an error in libjpeg ends the process, so nothing below checks for
    // one.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    // Depends on the colour space set above, and has to precede `write`, whose own settings it
    // would overwrite.
    jpeg_set_defaults(&info);
    // `write` must start the compression itself, from scanlines or from coefficients; finishing it
    // is left to this function.
    write(info);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    // jpeg_mem_dest allocates the buffer with malloc when given a null pointer, and leaves freeing
    // it to the caller.
    std::free(buffer);
    return bytes;
}

}  // namespace

std::string jpeg_bytes(const Image& image, Depth depth) {
    return compressed_jpeg(image.width(), image.height(), depth == Depth::kColour, [&](jpeg_compress_struct& info) {
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < image.height(); ++y) {
            std::string samples = pack_row(image, y, 8, info.input_components, false);
            auto* row = reinterpret_cast<JSAMPROW>(samples.data());
            jpeg_write_scanlines(&info, &row, 1);
        }
    });
}

std::string jpeg_of_blocks(const std::vector<JpegBlock>& blocks, int across, const JpegSteps& steps) {
    // Blocks that do not fill a last row are dropped by the division.
    const int down = static_cast<int>(blocks.size()) / across;
    return compressed_jpeg(across * 8, down * 8, false, [&](jpeg_compress_struct& info) {
        info.optimize_coding = TRUE;  // for coefficients beyond the standard tables' reach
        const std::vector<unsigned> basic(steps.begin(), steps.end());
        // A scale of 100 per cent keeps the steps as given, and FALSE lets them exceed 255.
        jpeg_add_quant_table(&info, 0, basic.data(), 100, FALSE);
        const auto common = reinterpret_cast<j_common_ptr>(&info);
        // The array must be requested before jpeg_write_coefficients, which allocates its storage.
        // The blocks can be filled in afterwards because they are not read until
        // jpeg_finish_compress.
        jvirt_barray_ptr array = info.mem->request_virt_barray(common, JPOOL_IMAGE, TRUE, across, down, 1);
        jpeg_write_coefficients(&info, &array);
        for (int row = 0; row < down; ++row) {
            JBLOCKROW line = info.mem->access_virt_barray(common, array, row, 1, TRUE)[0];
            for (int column = 0; column < across; ++column)
                std::ranges::copy(blocks[static_cast<size_t>(row * across + column)], line[column]);
        }
    });
}

std::string png_bytes(const Image& image, PngKind kind) {
    // Stands in the order of PngKind, whose value is the index.
    constexpr png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_LINEAR_Y, PNG_FORMAT_GA, PNG_FORMAT_RGB_COLORMAP,
                                        PNG_FORMAT_RGB};
    png_image png{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(image.width()),
                  .height = static_cast<png_uint_32>(image.height()),
                  .format = kFormats[static_cast<int>(kind)],
                  .colormap_entries = 2};
    constexpr uint8_t kWhiteThenBlack[] = {255, 255, 255, 0, 0, 0};
    std::vector<uint8_t> pixels;
    for (const uint8_t grey : image.pixels()) {
        // Repeats the grey over the bytes of a pixel: 2 for 16-bit grey, 3 for RGB. A palette
        // pixel is one index, 1 for greys below 128 and 0 for the rest.
        pixels.insert(pixels.end(), PNG_IMAGE_PIXEL_SIZE(png.format), kind == PngKind::kPalette ? grey < 128 : grey);
        if (kind == PngKind::kGreyAlpha) pixels.back() = 255;
    }
    // Starts as an upper bound; the writer replaces it with the true size, to which the result is
    // cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, kWhiteThenBlack)) {
        throw std::runtime_error(png.message);
    }
    return bytes.substr(0, size);
}

// 128 greys, and a clear code before the dictionary can grow: every LZW code is then one byte, the pixel itself.
std::string gif_bytes(const Image& image, bool interlaced, bool transparentPaper) {
    using namespace std::string_literals;
    constexpr int kPaper = 127, kPixelsPerBlock = 100;
    std::string size;
    append(size, image.width(), 2);
    append(size, image.height(), 2);

    // The s suffix keeps the zero bytes, at which a plain literal would end.
    std::string bytes = "GIF89a" + size + "\x86\0\0"s;
    // Pixels are stored as half their grey, so index 100 shows 200 for both 200 and 201. The last
    // index, for 254 and 255, gets its own entry below.
    for (int index = 0; index < kPaper; ++index) append(bytes, 2 * index * 0x010101, 3);
    append(bytes, transparentPaper ? 0 : 0xFFFFFF, 3);
    if (transparentPaper) bytes += "\x21\xF9\x04\x01\0\0\x7F\0"s;
    bytes += "\x2C\0\0\0\0"s + size + (interlaced ? '\x40' : '\0') + '\x07';

    std::string pixels;
    for (const int y : gif_row_order(image.height(), interlaced)) {
        for (int x = 0; x < image.width(); ++x) pixels += static_cast<char>(image.at(x, y) / 2);
    }
    for (size_t start = 0; start < pixels.size(); start += kPixelsPerBlock) {
        // Each block starts with the clear code, 0x80. Codes grow to 9 bits once the dictionary
        // reaches 256 entries; it starts at 130 and 100 pixels add 99, so they stay at 8 bits.
        const std::string block = '\x80' + pixels.substr(start, kPixelsPerBlock);
        bytes += static_cast<char>(block.size()) + block;
    }
    // A last block of one byte holds the end code, 0x81; then come the empty block and the
    // trailer.
    return bytes + "\x01\x81\0\x3B"s;
}

std::string dib_bytes(const Image& image, const DibLayout& layout) {
    std::string bytes = dib_information(image, layout);
    // 24 and 32 bits become 3 and 4 equal samples of 8 bits; smaller depths are one sample.
    const int bits = std::min(layout.bitsPerPixel, 8);
    for (int row = 0; row < image.height(); ++row) {
        const int y = layout.topDown ? row : image.height() - 1 - row;
        const std::string pixels = pack_row(image, y, bits, layout.bitsPerPixel / bits, layout.whiteFirst);
        // Pads the row to 4 bytes. The unsigned negation wraps, so 5 bytes give 3 and 8 give 0.
        bytes += pixels + std::string(-pixels.size() % 4, '\0');
    }
    return bytes;
}

std::string bmp_bytes(const Image& image, const DibLayout& layout) {
    constexpr int kFileHeaderSize = 14;
    const std::string dib = dib_bytes(image, layout);
    std::string header = "BM";
    append(header, static_cast<uint32_t>(kFileHeaderSize + dib.size()), 4);
    append(header, 0, 4);
    // Offset of the pixels: 14 + 40 + 256 * 4 = 1078 for the default layout.
    append(header, static_cast<uint32_t>(kFileHeaderSize + dib_information(image, layout).size()), 4);
    return header + dib;
}

}  // namespace vemrak::test
