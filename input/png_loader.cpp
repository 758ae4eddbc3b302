/*
 * Decodes a PNG from memory or from a file into a 32-bit page bitmap with libpng. Both entry
 * points pass a PngDecoder to load_png, which creates libpng's structures, reads the image and
 * destroys the structures whether or not that worked. libpng reports an error by jumping back to
 * the setjmp in try_read_image, which skips destructors, so whatever needs cleaning up is kept in
 * the PngDecoder.
 */
#include "input/png_loader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace vemrak {
namespace {

// The alpha of images that have none.
constexpr png_uint_32 kOpaque = 255;

// Holds all that needs destroying, outside the frames that libpng's errors jump over.
struct PngDecoder {
    std::FILE* file = nullptr;  // the source, or null for `unread`
    Bytes unread;

    png_structp png = nullptr;
    png_infop info = nullptr;
    std::optional<OwnedBitmap> image;
};

void pngMemRead(png_structp png, png_bytep target, size_t count) {
    Bytes& unread = *static_cast<Bytes*>(png_get_io_ptr(png));
    // png_error does not return. With 10 bytes left, a request for 4 leaves 6, and a following one
    // for 8 ends the decoding with nothing copied.
    if (count > unread.size()) png_error(png, "Read Error");
    std::copy_n(unread.begin(), count, target);
    unread = unread.subspan(count);
}

// libpng applies each conversion only to the images that it concerns.
void ask_for_bgra(png_structp png) {
    // A 1-bit grey pixel of value 1, for example, is expanded to 255, then repeated for three
    // colours and given the filler: 255, 255, 255, 255.
    png_set_strip_16(png);
    png_set_expand(png);  // palettes, grey of fewer than 8 bits, and a transparent colour
    png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
}

bool read_image(BarcodeState& state, PngDecoder& decoder) {
    png_structp png = decoder.png;
    if (decoder.file) {
        png_init_io(png, decoder.file);
    } else {
        png_set_read_fn(png, &decoder.unread, pngMemRead);
    }
    png_read_info(png, decoder.info);
    ask_for_bgra(png);
    // 7 for an interlaced image, otherwise 1.
    const int passes = png_set_interlace_handling(png);
    // Must follow the conversions, so that the row size checked below is that of the converted
    // pixels.
    png_read_update_info(png, decoder.info);

    decoder.image = new_page_bitmap(state, png_get_image_width(png, decoder.info),
                                    png_get_image_height(png, decoder.info), 32, Fill::kNone);
    if (!decoder.image) return false;
    const BarcodeBitmap& bitmap = decoder.image->bitmap;
    // png_read_row writes this many bytes whatever the bitmap's rows hold, so the two must agree:
    // 400 for 100 pixels.
    if (png_get_rowbytes(png, decoder.info) != static_cast<size_t>(bitmap.widthBytes)) return false;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass adds its pixels to what the earlier ones left, so it must be given the same
        // rows again.
        for (int y = 0; y < bitmap.height; ++y) png_read_row(png, image_row(bitmap, y), nullptr);
    }
    return true;
}

bool try_read_image(BarcodeState& state, PngDecoder& decoder) {
    // An error returns here a second time, with a value other than 0. Neither this frame nor
    // read_image's may hold an object with a destructor, because the jump would skip it.
    if (setjmp(png_jmpbuf(decoder.png))) return false;
    return read_image(state, decoder);
}

std::optional<LoadedPage> load_png(BarcodeState& state, PngDecoder decoder) {
    // Also catches a file that could not be opened, whose pointer is null.
    if (!decoder.file && decoder.unread.empty()) return std::nullopt;
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    decoder.info = png_create_info_struct(decoder.png);
    // png_create_info_struct gives null for a null `png`, so this one test covers both.
    const bool decoded = decoder.info && try_read_image(state, decoder);
    png_destroy_read_struct(&decoder.png, &decoder.info, nullptr);
    if (!decoded) return std::nullopt;
    return LoadedPage{.image = std::move(*decoder.image), .photometric = 1};
}

}  // namespace

std::optional<LoadedPage> vemrakLoadPNGImage(BarcodeState& state, Bytes bytes) {
    return load_png(state, {.unread = bytes});
}

std::optional<LoadedPage> vemrakLoadPNGFile(BarcodeState& state, const char* path) {
    const platform::File file = vemrakFopen(state, path, "rb");
    return load_png(state, {.file = file.get()});
}

}  // namespace vemrak
