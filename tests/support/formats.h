// Pictures as the bytes of image files, in the variants that the loaders tell apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/image.h"

namespace vemrak::test {

// The numbers are those of the TIFF tags.
enum class TiffColours { kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2, kPalette = 3 };
enum class TiffCompression { kNone = 1, kGroup4 = 4, kLzw = 5 };

struct TiffPage {
    Image image;
    int bitsPerSample = 1;
    TiffColours colours = TiffColours::kWhiteIsZero;
    TiffCompression compression = TiffCompression::kLzw;
    bool tiled = false;
    bool separatePlanes = false;
    float xResolution = 200, yResolution = 200;
    int firstLostRow = INT32_MAX;  // the strips from this row on hold data that does not decode
};

std::string tiff_bytes(const std::vector<TiffPage>& pages, bool bigEndian = false);

std::string jpeg_bytes(const Image& image, Depth depth = Depth::kGrey);

// A grey JPEG written from the coefficients of its 8 x 8 blocks, `across` to a row, each in natural order, with one
// table of quantisation steps: for blocks that no picture would give.
using JpegBlock = std::array<int16_t, 64>;
using JpegSteps = std::array<uint16_t, 64>;
std::string jpeg_of_blocks(const std::vector<JpegBlock>& blocks, int across, const JpegSteps& steps);

enum class PngKind { kGrey, kGrey16, kGreyAlpha, kPalette, kRgb };
std::string png_bytes(const Image& image, PngKind kind = PngKind::kGrey);

// With `transparentPaper`, white is stored as a transparent black.
std::string gif_bytes(const Image& image, bool interlaced = false, bool transparentPaper = false);

struct DibLayout {
    int bitsPerPixel = 8;     // 1, 4, 8, 24 or 32
    int headerSize = 40;      // 12 for the core header; 108 and 124 for the longer ones
    bool whiteFirst = false;  // the colour table runs from white to black
    bool topDown = false;
    bool bitFields = false;
    int pixelsPerMetre = 0;
};

// The count of colours used is left at 0.
std::string dib_bytes(const Image& image, const DibLayout& layout = {});
std::string bmp_bytes(const Image& image, const DibLayout& layout = {});

// Overwrites a little-endian field.
void poke(std::string& bytes, size_t offset, uint32_t value, int size = 4);

// Where the directory of each page begins, in a little-endian TIFF such as tiff_bytes makes.
std::vector<uint32_t> tiff_directories(const std::string& bytes);

// Points the link from page `page`, counted from 0, to the directory of the next at `target`.
void relink_tiff_page(std::string& bytes, int page, uint32_t target);

}  // namespace vemrak::test
