// Copies of a caller's bitmaps in the form that the engine scans: rows padded to 4 bytes, the bottom one first.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/bitmap.h"
#include "vemrak/barcode.h"

namespace vemrak {

struct BitmapCopy {
    std::optional<OwnedBitmap> image;
    int32_t error = 0;  // why there is no image: a VemrakError, or 0 for a record that describes no bitmap
};

// The record's first row is the top one, or the bottom one when its height is negative.
BitmapCopy mtCopyBitmapBits(const VemrakBitmap& record);
BitmapCopy mtCopyBitmapBits(VemrakBitmapHandle handle);

}  // namespace vemrak
