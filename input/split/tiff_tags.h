#pragma once

#include <tiffio.h>

namespace vemrak {

// Describes the source's current page in the target's current directory: the same layout and compression, except
// that old-style JPEG becomes JPEG. Colour JPEG pages are from then on read and written as RGB pixels.
// False when libtiff cannot write such a page.
bool copy_tiff_tags(TIFF* source, TIFF* target);

// A tag's value, or its default, or 0.
template <typename Value>
Value tiff_field(TIFF* tiff, uint32_t tag) {
    Value value{};
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

}  // namespace vemrak
