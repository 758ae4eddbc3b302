// Between the engine's bitmaps and the records of the public header.
#pragma once

#include <cstdlib>
#include <optional>

#include "engine/bitmap.h"
#include "vemrak/barcode.h"

namespace vemrak {

inline BarcodeBitmap engine_bitmap(const VemrakBitmap& record) {
    return {record.bmType,
            record.bmWidth,
            record.bmHeight,
            record.bmWidthBytes,
            record.bmPlanes,
            record.bmBitsPixel,
            static_cast<uint8_t*>(record.bmBits)};
}

inline VemrakBitmap host_bitmap(const BarcodeBitmap& bitmap) {
    return {bitmap.type, bitmap.width, bitmap.height, bitmap.widthBytes, bitmap.planes, bitmap.bitsPixel, bitmap.bits};
}

// A record and pixels that the host frees with vkLibBarCodeFree. Null without an image, or without memory.
inline VemrakBitmap* release_to_host(std::optional<OwnedBitmap> image) {
    auto* record = image ? static_cast<VemrakBitmap*>(std::malloc(sizeof(VemrakBitmap))) : nullptr;
    if (!record) return nullptr;
    *record = host_bitmap(image->bitmap);
    record->bmBits = image->pixels.release();
    return record;
}

}  // namespace vemrak
