#include "input/split/tiff_copier.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "input/split/tiff_tags.h"

namespace vemrak {
namespace {

using CopyMethod = bool (*)(TIFF* source, TIFF* target);
using Buffer = std::unique_ptr<uint8_t[], decltype([](uint8_t* bytes) { std::free(bytes); })>;

// Sizes come from the file. With calloc, a page that only claims to be huge costs no memory.
Buffer zeroed_buffer(tmsize_t size, size_t count = 1) {
    return Buffer(size > 0 ? static_cast<uint8_t*>(std::calloc(count, static_cast<size_t>(size))) : nullptr);
}

template <typename... Numbers>
bool fail(TIFF* file, const char* format, Numbers... numbers) {
    TIFFError(TIFFFileName(file), format, static_cast<unsigned long>(numbers)...);
    return false;
}

bool fail_for_memory(TIFF* file) {
    TIFFError(TIFFFileName(file), "Error, no space for image buffer");
    return false;
}

uint32_t image_width(TIFF* tiff) {
    return tiff_field<uint32_t>(tiff, TIFFTAG_IMAGEWIDTH);
}

uint32_t image_length(TIFF* tiff) {
    return tiff_field<uint32_t>(tiff, TIFFTAG_IMAGELENGTH);
}

uint16_t plane_count(TIFF* tiff) {
    const bool separate = tiff_field<uint16_t>(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
    return separate ? tiff_field<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) : 1;
}

uint32_t rows_per_strip(TIFF* tiff) {
    return std::min(tiff_field<uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP), image_length(tiff));
}

// The compressions whose data means the same in the target, which has the tags that they depend on. The JPEG codecs
// are not among them: their tables and colours are the target's own.
bool takes_data_as_it_stands(TIFF* source, TIFF* target) {
    const auto compression = tiff_field<uint16_t>(source, TIFFTAG_COMPRESSION);
    if (compression != tiff_field<uint16_t>(target, TIFFTAG_COMPRESSION)) return false;
    switch (compression) {
        case COMPRESSION_NONE:
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
        case COMPRESSION_LZW:
        case COMPRESSION_PACKBITS:
        case COMPRESSION_DEFLATE:
        case COMPRESSION_ADOBE_DEFLATE:
            return true;
        default:
            return false;
    }
}

// A strip or tile that does not decode is copied as it stands, as far as the file holds it: the page is then as
// readable in the target as in the source, and still there.
bool copy_undecoded(TIFF* source, TIFF* target, uint32_t strile) {
    if (!takes_data_as_it_stands(source, target)) return false;
    const uint64_t offset = TIFFGetStrileOffset(source, strile);
    const uint64_t fileSize = TIFFGetSizeProc(source)(TIFFClientdata(source));
    const uint64_t size = offset < fileSize ? std::min(TIFFGetStrileByteCount(source, strile), fileSize - offset) : 0;
    const Buffer data = zeroed_buffer(static_cast<tmsize_t>(std::max<uint64_t>(size, 1)));
    if (!data) return fail_for_memory(source);
    const bool tiled = TIFFIsTiled(source);
    const tmsize_t read = size == 0 ? 0
                                    : (tiled ? TIFFReadRawTile : TIFFReadRawStrip)(source, strile, data.get(),
                                                                                   static_cast<tmsize_t>(size));
    if (read < 0) return false;
    TIFFWarning(TIFFFileName(source), "Part %lu does not decode and is copied as it stands",
                static_cast<unsigned long>(strile));
    return (tiled ? TIFFWriteRawTile : TIFFWriteRawStrip)(target, strile, data.get(), read) >= 0 ||
           fail(target, "Error, can't write strip %lu", strile);
}

bool copy_strips(TIFF* source, TIFF* target) {
    const tmsize_t size = std::max(TIFFStripSize(source), TIFFStripSize(target));
    const Buffer buffer = zeroed_buffer(size);
    if (!buffer) return fail(source, "Error, can't allocate memory buffer of size %lu to read strips", size);
    for (uint32_t strip = 0, strips = TIFFNumberOfStrips(source); strip < strips; ++strip) {
        const tmsize_t read = TIFFReadEncodedStrip(source, strip, buffer.get(), size);
        if (read < 0) {
            if (copy_undecoded(source, target, strip)) continue;
            return fail(source, "Error, can't read strip %lu", strip);
        }
        if (TIFFWriteEncodedStrip(target, strip, buffer.get(), read) < 0) {
            return fail(target, "Error, can't write strip %lu", strip);
        }
    }
    return true;
}

bool copy_rows(TIFF* source, TIFF* target) {
    const Buffer buffer = zeroed_buffer(std::max(TIFFScanlineSize(source), TIFFScanlineSize(target)));
    if (!buffer) return fail_for_memory(source);
    for (uint16_t plane = 0; plane < plane_count(source); ++plane) {
        for (uint32_t row = 0, rows = image_length(source); row < rows; ++row) {
            if (TIFFReadScanline(source, buffer.get(), row, plane) < 0) {
                return fail(source, "Error, can't read scanline %lu", row);
            }
            if (TIFFWriteScanline(target, buffer.get(), row, plane) < 0) {
                return fail(target, "Error, can't write scanline %lu", row);
            }
        }
    }
    return true;
}

// Calls visit(x, y) with the corner of each tile until it returns false.
template <typename Visit>
bool for_each_tile(TIFF* tiff, Visit visit) {
    const auto tileWidth = tiff_field<uint32_t>(tiff, TIFFTAG_TILEWIDTH);
    const auto tileLength = tiff_field<uint32_t>(tiff, TIFFTAG_TILELENGTH);
    if (tileWidth == 0 || tileLength == 0) return false;
    for (uint64_t y = 0; y < image_length(tiff); y += tileLength) {
        for (uint64_t x = 0; x < image_width(tiff); x += tileWidth) {
            if (!visit(static_cast<uint32_t>(x), static_cast<uint32_t>(y))) return false;
        }
    }
    return true;
}

bool copy_tiles(TIFF* source, TIFF* target) {
    const Buffer tile = zeroed_buffer(std::max(TIFFTileSize(source), TIFFTileSize(target)));
    if (!tile) return fail_for_memory(source);
    for (uint16_t plane = 0; plane < plane_count(source); ++plane) {
        const bool copied = for_each_tile(source, [&](uint32_t x, uint32_t y) {
            if (TIFFReadTile(source, tile.get(), x, y, 0, plane) < 0) {
                return copy_undecoded(source, target, TIFFComputeTile(source, x, y, 0, plane)) ||
                       fail(source, "Error, can't read tile at %lu %lu", x, y);
            }
            return TIFFWriteTile(target, tile.get(), x, y, 0, plane) >= 0 ||
                   fail(target, "Error, can't write tile at %lu %lu", x, y);
        });
        if (!copied) return false;
    }
    return true;
}

enum class Transfer { kRead, kWrite };

// Reads or writes every tile of one plane, which `image` holds in rows of `rowBytes`.
bool transfer_plane(TIFF* tiff, Transfer transfer, uint16_t plane, uint8_t* image, size_t rowBytes) {
    const Buffer tile = zeroed_buffer(TIFFTileSize(tiff));
    if (!tile) return fail_for_memory(tiff);
    const auto tileRowBytes = static_cast<size_t>(TIFFTileRowSize(tiff));
    return for_each_tile(tiff, [&](uint32_t x, uint32_t y) {
        if (transfer == Transfer::kRead && TIFFReadTile(tiff, tile.get(), x, y, 0, plane) < 0) {
            return fail(tiff, "Error, can't read tile at %lu %lu", x, y);
        }
        const size_t left = std::min(x / tiff_field<uint32_t>(tiff, TIFFTAG_TILEWIDTH) * tileRowBytes, rowBytes);
        const size_t rows = std::min<size_t>(TIFFTileSize(tiff) / tileRowBytes, image_length(tiff) - y);
        for (size_t row = 0; row < rows; ++row) {
            uint8_t* from = tile.get() + row * tileRowBytes;
            uint8_t* to = image + (y + row) * rowBytes + left;
            if (transfer == Transfer::kWrite) std::swap(from, to);
            std::memcpy(to, from, std::min(tileRowBytes, rowBytes - left));
        }
        return transfer == Transfer::kRead || TIFFWriteTile(tiff, tile.get(), x, y, 0, plane) >= 0 ||
               fail(tiff, "Error, can't write tile at %lu %lu", x, y);
    });
}

// For a source whose tile size is no multiple of 16, which libtiff reads but does not write.
bool copy_into_other_tiles(TIFF* source, TIFF* target) {
    const tmsize_t rowBytes = TIFFScanlineSize(source);
    const Buffer image = zeroed_buffer(rowBytes, image_length(source));
    if (!image) return fail_for_memory(source);
    for (uint16_t plane = 0; plane < plane_count(source); ++plane) {
        if (!transfer_plane(source, Transfer::kRead, plane, image.get(), rowBytes)) return false;
        if (!transfer_plane(target, Transfer::kWrite, plane, image.get(), rowBytes)) return false;
    }
    return true;
}

// The old-style JPEG codec delivers subsampled YCbCr, and only libtiff's RGBA reader makes that the RGB which the
// JPEG codec takes.
bool copy_old_jpeg_colour(TIFF* source, TIFF* target) {
    const uint32_t width = image_width(source), length = image_length(source);
    const Buffer image = zeroed_buffer(tmsize_t{width} * 4, length);
    if (!image) return fail_for_memory(source);
    // Asking for the page's own orientation keeps the rows as they are stored.
    if (!TIFFReadRGBAImageOriented(source, width, length, reinterpret_cast<uint32_t*>(image.get()),
                                   tiff_field<uint16_t>(source, TIFFTAG_ORIENTATION), /*stop on error*/ 1)) {
        return fail(source, "Error, can't read scanline %lu", 0);
    }
    for (size_t pixel = 0; pixel < size_t{width} * length; ++pixel)
        std::memmove(&image[pixel * 3], &image[pixel * 4], 3);

    const size_t rowBytes = size_t{width} * 3;
    if (TIFFIsTiled(target)) return transfer_plane(target, Transfer::kWrite, 0, image.get(), rowBytes);
    for (uint32_t row = 0; row < length; ++row) {
        if (TIFFWriteScanline(target, &image[row * rowBytes], row, 0) < 0) {
            return fail(target, "Error, can't write scanline %lu", row);
        }
    }
    return true;
}

bool is_old_jpeg_colour(TIFF* tiff) {
    return tiff_field<uint16_t>(tiff, TIFFTAG_COMPRESSION) == COMPRESSION_OJPEG && plane_count(tiff) == 1 &&
           tiff_field<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) == 3 &&
           tiff_field<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE) == 8;
}

// The target has the source's planes and its choice of strips or tiles, so only the size of those can differ.
CopyMethod tifPickCopyMethod(TIFF* source, TIFF* target) {
    if (is_old_jpeg_colour(source)) return copy_old_jpeg_colour;
    if (!TIFFIsTiled(source)) return rows_per_strip(source) == rows_per_strip(target) ? copy_strips : copy_rows;
    const auto same = [&](uint32_t tag) {
        return tiff_field<uint32_t>(source, tag) == tiff_field<uint32_t>(target, tag);
    };
    return same(TIFFTAG_TILEWIDTH) && same(TIFFTAG_TILELENGTH) ? copy_tiles : copy_into_other_tiles;
}

}  // namespace

bool vemrakTifCopyPage(TIFF* source, TIFF* target) {
    const bool described = copy_tiff_tags(source, target);
    // This sets up the offset tables, without which a page that fails at once would end the file for every reader.
    const bool prepared = TIFFWriteCheck(target, TIFFIsTiled(target), "vemrakTifCopyPage");
    return described && prepared && tifPickCopyMethod(source, target)(source, target);
}

}  // namespace vemrak
