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

// The same bitmap as the public header declares it, and the other way round. The pixels are shared.
VemrakBitmap public_record(const BarcodeBitmap& bitmap);
BarcodeBitmap engine_bitmap(const VemrakBitmap& record);

// Hands a bitmap to the host, which frees its pixels and its record with vkLibBarCodeFree. Null for none.
VemrakBitmap* release_to_caller(std::optional<OwnedBitmap> image);

// Exchanges the first and third byte of each pixel of a 24-bit bitmap. Other depths are left alone.
void swap_red_and_blue(const BarcodeBitmap& bitmap);

}  // namespace vemrak
