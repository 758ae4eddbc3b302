// Windows bitmap data: BMP files, and the packed device-independent bitmaps (DIBs) that they hold behind their header.
#pragma once

#include <cstdint>
#include <optional>

#include "input/files.h"
#include "input/loaded_page.h"
#include "platform/handles.h"

namespace vemrak {

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kDibInfoHeaderSize = 40;

// BITMAPINFOHEADER, with which the longer headers start too.
struct DibHeader {
    uint32_t size;
    int32_t width;
    int32_t height;  // negative when the top row comes first
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    int32_t xPixelsPerMetre;
    int32_t yPixelsPerMetre;
    uint32_t coloursUsed;
    uint32_t coloursImportant;
};
static_assert(sizeof(DibHeader) == kDibInfoHeaderSize);

// Also widens the 12-byte core header. Nothing when `dib` does not hold the whole header.
std::optional<DibHeader> read_dib_header(Bytes dib);

// The bytes of the uncompressed rows, and those between the header and the rows: colour masks and colour table.
uint64_t dibImageSize(const DibHeader& header);
uint64_t dibColorTableSize(const DibHeader& header);

// An uncompressed DIB whose parts are known to lie inside the data that it points into.
struct Dib {
    DibHeader header;
    Bytes information;  // the header and the colour table
    Bytes pixels;
};

std::optional<Dib> parse_bmp(Bytes file);
std::optional<Dib> parse_packed_dib(Bytes block);

// Dots per inch, and the photometric word: 0 for a 1-bit image whose first colour is white, else 1.
int16_t dib_resolution(const Dib& dib);
int16_t dib_photometric(const Dib& dib);

// Scans the picture that a DIB shows; returns as _vk_scan_user_bitmap does.
int scan_dib(BarcodeState& state, const Dib& dib, float resolution, uint16_t photometric);

// A bitmap handle of the DIB, with palette pixels turned into grey levels. Null on failure.
platform::OwnedBitmapHandle loadBmpAsDibSection(const Dib& dib);
platform::OwnedBitmapHandle bmpBytesToDibSection(Bytes file);

// A 24-bit BMP file in 8 bits of grey, bottom row first. Nothing for any other.
std::optional<OwnedBitmap> bmp24ToGrey(Bytes file);

}  // namespace vemrak
