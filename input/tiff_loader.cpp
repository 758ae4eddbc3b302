/*
 * Turns the TIFF directory that the handle stands on into a bitmap. The tags are read once and
 * choose between two paths: plain single-sample pages are copied as packed rows or tiles, while
 * the others go through libtiff's RGBA reader and are then packed to 24 bits. Both paths report
 * how much they decoded, and one shared rule turns that into a failure, a damage warning or a full
 * page. The grey path may change the tags, so the result is put together from them only after
 * loading.
 */
#include "input/tiff_loader.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

// A horizontal resolution below this counts as unset and gives way to kDefaultResolution.
constexpr float kLeastResolution = 2;
// The two resolutions must differ by more than this for a page to be stretched: 204 by 196 differ
// by 8 and stay, 200 by 100 differ by 100 and do not.
constexpr float kLeastFaxResolutionGap = 50;

// No scanner writes more. A damaged tag may claim thousands, and libtiff would clear gigabytes for one strip of them.
constexpr uint16_t kMostSamplesPerPixel = 16;

// The initial values stand in for tags that the file lacks, because TIFFGetField leaves its
// argument untouched when a tag is absent.
struct TiffTags {
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t bitsPerSample = 1, samplesPerPixel = 1;
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    float xResolution = kDefaultResolution, yResolution = kDefaultResolution;
};

using Buffer = std::unique_ptr<uint8_t, FreeMemory>;

// TIFFGetField is variadic, so the compiler does not check these pointers. Each field must have
// the exact type that libtiff stores for its tag, or neighbouring memory is overwritten.
TiffTags read_tags(TIFF* tiff) {
    TiffTags tags;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &tags.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &tags.height);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &tags.rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &tags.bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &tags.samplesPerPixel);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &tags.planarConfig);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &tags.compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &tags.photometric);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &tags.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &tags.yResolution);
    // The negated comparison replaces NaN as well. The vertical value is not checked here;
    // is_fax_page tests it before it is used.
    if (!(tags.xResolution >= kLeastResolution)) tags.xResolution = kDefaultResolution;
    return tags;
}

void trace_tags(const BarcodeState& state, const TiffTags& tags) {
    VK_TRACE(state,
             "TIF File attributes:\n\tImageWidth = %u\n\tImageLength = %u\n\tBitsPerSample = %d\n"
             "\tSamplesPerPixel = %d\n\tPlanarConfiguration = %d\n\tXResolution = %f\n\tYResolution = %f\n"
             "\tCompression = %d\n\tRowsPerStrip = %u\n\tPhotometric = %d\n",
             tags.width, tags.height, tags.bitsPerSample, tags.samplesPerPixel, tags.planarConfig, tags.xResolution,
             tags.yResolution, tags.compression, tags.rowsPerStrip, tags.photometric);
}

// Photometric values above min-is-black, such as RGB, palette and YCbCr, need libtiff's colour
// conversion. Samples of 16 bits go the same way because load_grey has no case for them and the
// RGBA reader reduces them to 8.
bool needs_rgba_reader(const TiffTags& tags) {
    return tags.photometric > PHOTOMETRIC_MINISBLACK || tags.samplesPerPixel != 1 ||
           tags.compression == COMPRESSION_OJPEG || tags.bitsPerSample == 16;
}

// Zero-filled. Null also for a size of 0, which is how libtiff reports one that overflows.
Buffer new_buffer(tmsize_t size) {
    // The upper bound stops damaged tags from asking for 2 GB or more. Callers treat null as
    // nothing decoded.
    if (size <= 0 || size > std::numeric_limits<int32_t>::max()) return nullptr;
    return Buffer(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)));
}

size_t row_bytes(const BarcodeBitmap& bitmap) {
    return static_cast<size_t>(packed_row_bytes(bitmap.width, bitmap.bitsPixel));
}

// How much of a page the readers below could decode.
enum class Decoded { kNothing, kPart, kAll };

Decoded decoded_from(bool any, bool all) {
    return all ? Decoded::kAll : any ? Decoded::kPart : Decoded::kNothing;
}

// A row that does not decode repeats the one above it.
Decoded read_strips(TIFF* tiff, const BarcodeBitmap& page, RowOrder order) {
    // The larger of the two sizes, so that neither libtiff's write of a file row nor the copy of a
    // page row passes the end.
    const Buffer scanline = new_buffer(std::max<tmsize_t>(TIFFScanlineSize(tiff), page.widthBytes));
    if (!scanline) return Decoded::kNothing;
    bool decodedAny = false, decodedAll = true;
    // Rows are asked for in rising order, since libtiff decodes most compressed strips only from
    // their start onwards.
    for (int y = 0; y < page.height; ++y) {
        const bool decoded = TIFFReadScanline(tiff, scanline.get(), y) >= 0;
        decodedAny |= decoded;
        decodedAll &= decoded;
        // Rows ahead of the first good one have nothing to repeat and keep the bitmap's zero fill.
        if (decodedAny) std::memcpy(row_in_order(page, order, y), scanline.get(), row_bytes(page));
    }
    return decoded_from(decodedAny, decodedAll);
}

// Tiles at the right and bottom edges reach past the page, so they are clipped. At 1 bit a pixel a
// row of 1000 pixels has 125 bytes; with tiles 256 wide the fourth starts at byte 96 and gives 29
// of its 32 bytes.
Decoded read_tiles(TIFF* tiff, const BarcodeBitmap& page, RowOrder order) {
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const Buffer tile = new_buffer(TIFFTileSize(tiff));
    if (!tile || tileWidth == 0 || tileHeight == 0) return Decoded::kNothing;

    const auto tileStride = static_cast<size_t>(TIFFTileRowSize(tiff));
    bool decodedAny = false, decodedAll = true;
    // The counters have 64 bits because a damaged tag may give a tile side near four billion, and
    // adding it must not wrap.
    for (int64_t top = 0; top < page.height; top += tileHeight) {
        for (int64_t left = 0; left < page.width; left += tileWidth) {
            // A tile that fails leaves its area at zero and does not stop the others.
            if (TIFFReadTile(tiff, tile.get(), left, top, 0, 0) < 0) {
                decodedAll = false;
                continue;
            }
            decodedAny = true;
            // TIFF tile widths are multiples of 16, so a tile starts on a whole byte even at 1 bit
            // a pixel.
            const auto offset = static_cast<size_t>(left * page.bitsPixel / 8);
            const size_t count = std::min(tileStride, row_bytes(page) - offset);
            for (int y = 0; y < std::min<int64_t>(tileHeight, page.height - top); ++y) {
                std::memcpy(row_in_order(page, order, top + y) + offset, tile.get() + y * tileStride, count);
            }
        }
    }
    return decoded_from(decodedAny, decodedAll);
}

// A page that decodes only in part is scanned for what it holds, and the document is damaged.
bool keep_decoded(BarcodeState& state, Decoded decoded) {
    if (decoded == Decoded::kNothing) {
        state.lastError = kGeneralFailure;
        return false;
    }
    if (decoded == Decoded::kPart) leave_warning(state, VEMRAK_WARNING_DAMAGED_DOCUMENT);
    return true;
}

// Padding bytes after a row are left alone, but unused bits in its last packed byte flip with the
// rest.
void complement_rows(const BarcodeBitmap& page) {
    const size_t count = row_bytes(page);
    for (int y = 0; y < page.height; ++y) {
        for (uint8_t& byte : std::span(memory_row(page, y), count)) byte = ~byte;
    }
}

// The gap counts in both directions, so a page can grow or shrink in height. Requiring yResolution
// above 1 keeps the scale that load_grey derives from it above zero.
bool is_fax_page(const BarcodeState& state, const TiffTags& tags) {
    return state.settings->RescaleTiffAllowed && tags.yResolution > 1 &&
           std::fabs(tags.xResolution - tags.yResolution) > kLeastFaxResolutionGap;
}

// `scale` is the number of the file's rows for each row of the result.
std::optional<OwnedBitmap> rescale_rows(BarcodeState& state, const BarcodeBitmap& page, RowOrder order, float scale) {
    // The cap keeps a tiny scale from overflowing the conversion to an integer. It lies one above
    // kMaxPageSide, so a result that is too tall still exceeds that limit when new_page_bitmap
    // receives it.
    const auto height = static_cast<int64_t>(std::fmin(static_cast<float>(page.height) / scale, kMaxPageSide + 1.0f));
    std::optional<OwnedBitmap> scaled = new_page_bitmap(state, page.width, height, page.bitsPixel, Fill::kNone);
    if (!scaled) return std::nullopt;
    for (int y = 0; y < height; ++y) {
        // At 200 by 100 the scale is 0.5, so result rows 2 and 3 both take file row 1. The clamp
        // keeps float rounding from reaching one row past the end.
        const int source = std::min(static_cast<int>(static_cast<float>(y) * scale), page.height - 1);
        std::memcpy(row_in_order(scaled->bitmap, order, y), row_in_order(page, order, source), page.widthBytes);
    }
    state.source.faxScale = scale;
    return scaled;
}

// Works on the caller's tags: vemrakLoadTifImage copies the photometric value into the LoadedPage
// afterwards, so a change made here reaches the result.
std::optional<OwnedBitmap> load_grey(BarcodeState& state, TIFF* tiff, TiffTags& tags, RowOrder order, bool invert) {
    if (tags.bitsPerSample != 1 && tags.bitsPerSample != 4 && tags.bitsPerSample != 8) {
        tags.bitsPerSample = 1;
        tags.photometric = PHOTOMETRIC_MINISWHITE;
    }
    std::optional<OwnedBitmap> page = new_page_bitmap(state, tags.width, tags.height, tags.bitsPerSample, Fill::kZero);
    if (!page) return std::nullopt;
    if (!keep_decoded(state, (TIFFIsTiled(tiff) ? read_tiles : read_strips)(tiff, page->bitmap, order))) {
        return std::nullopt;
    }

    // The engine heeds the polarity of two-level images only.
    const bool hasGreyLevels = tags.bitsPerSample > 1;
    // With grey levels, white stored as 0 becomes 255 in 8 bits or 15 in 4, and the tag changes to
    // match. A 1-bit page complemented on request keeps its tag.
    if (tags.photometric == PHOTOMETRIC_MINISWHITE && (invert || hasGreyLevels)) {
        complement_rows(page->bitmap);
        if (hasGreyLevels) tags.photometric = PHOTOMETRIC_MINISBLACK;
    }
    if (is_fax_page(state, tags)) return rescale_rows(state, page->bitmap, order, tags.yResolution / tags.xResolution);
    return page;
}

// Whether a tile, or the first row of a strip, can be decoded anywhere on the page.
bool any_part_decodes(TIFF* tiff) {
    const bool tiled = TIFFIsTiled(tiff);
    const tmsize_t size = tiled ? TIFFTileSize(tiff) : TIFFScanlineSize(tiff);
    const uint32_t parts = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    const Buffer buffer = new_buffer(size);
    // Stops at the first success, so only a badly damaged page is tried to its end. Without a
    // buffer the answer is false.
    for (uint32_t part = 0; buffer && part < parts; ++part) {
        if ((tiled ? TIFFReadEncodedTile : TIFFReadEncodedStrip)(tiff, part, buffer.get(), size) >= 0) return true;
    }
    return false;
}

// Told to go on after errors, libtiff reports success even when it decoded nothing; so that is only the second try.
Decoded read_rgba(TIFF* tiff, const BarcodeBitmap& raster, RowOrder order) {
    const auto read = [&](bool stopOnError) {
        // libtiff fills the raster as one run of 32-bit pixels. That fits the bitmap because rows
        // of 4-byte pixels need no padding; the orientation decides which end of the page comes
        // first in memory.
        const int orientation = order == RowOrder::kBottomUp ? ORIENTATION_BOTLEFT : ORIENTATION_TOPLEFT;
        auto* pixels = reinterpret_cast<uint32_t*>(raster.bits);
        return TIFFReadRGBAImageOriented(tiff, raster.width, raster.height, pixels, orientation, stopOnError) != 0;
    };
    if (read(true)) return Decoded::kAll;
    return any_part_decodes(tiff) && read(false) ? Decoded::kPart : Decoded::kNothing;
}

// In place: a row of 3-byte pixels, padding and all, never overtakes the 4-byte pixels that it is made from.
void pack_as_bgr(BarcodeBitmap& page) {
    // Keeps the 32-bit geometry for reading while `page` takes the 24-bit one for writing. A row
    // of 5 pixels shrinks from 20 bytes to 16, 15 of colour and 1 of padding, so row y moves from
    // y * 20 to y * 16. Rows and pixels must therefore be handled in rising order.
    const BarcodeBitmap raster = page;
    page.bitsPixel = 24;
    page.widthBytes = static_cast<int32_t>(padded_to_dword(page.width * 3));
    for (int y = 0; y < raster.height; ++y) {
        uint8_t* const row = memory_row(page, y);
        uint8_t* target = row;
        for (const uint32_t pixel : std::span(reinterpret_cast<uint32_t*>(memory_row(raster, y)), raster.width)) {
            *target++ = TIFFGetB(pixel);
            *target++ = TIFFGetG(pixel);
            *target++ = TIFFGetR(pixel);
        }
        std::fill(target, row + page.widthBytes, 0);
    }
}

// The bitmap is allocated at 32 bits a pixel because libtiff needs that room; packing changes only
// its description and contents.
std::optional<OwnedBitmap> load_colour(BarcodeState& state, TIFF* tiff, const TiffTags& tags, RowOrder order) {
    std::optional<OwnedBitmap> page = new_page_bitmap(state, tags.width, tags.height, 32, Fill::kZero);
    if (!page) return std::nullopt;
    if (!keep_decoded(state, read_rgba(tiff, page->bitmap, order))) return std::nullopt;
    pack_as_bgr(page->bitmap);
    return page;
}

}  // namespace

std::optional<LoadedPage> vemrakLoadTifImage(BarcodeState& state, TIFF* tiff, RowOrder order, bool invert) {
    TiffTags tags = read_tags(tiff);
    trace_tags(state, tags);
    // Reset for each page, because rescale_rows sets it only for stretched ones and the state
    // outlives the page.
    state.source.faxScale = 1;
    if (tags.compression == COMPRESSION_OJPEG) leave_warning(state, VEMRAK_WARNING_OLD_JPEG);
    // Checked before anything is decoded, since the sample limit has to hold before libtiff sizes
    // its buffers, and the strip and tile readers ask for no plane but the first.
    if (tags.planarConfig != PLANARCONFIG_CONTIG || tags.samplesPerPixel > kMostSamplesPerPixel) {
        state.lastError = kUnsupportedLayout;
        return std::nullopt;
    }

    std::optional<OwnedBitmap> image =
        needs_rgba_reader(tags) ? load_colour(state, tiff, tags, order) : load_grey(state, tiff, tags, order, invert);
    if (!image) return std::nullopt;
    return LoadedPage{.image = std::move(*image), .resolution = tags.xResolution, .photometric = tags.photometric};
}

}  // namespace vemrak
