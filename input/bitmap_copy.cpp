/*
 * Turns bitmaps that a caller describes, by record or by handle, into owned copies in the engine's
 * row order, and converts between engine bitmaps and public records. A handle is first resolved to
 * a record with readable pixels, after which the record overload does the checking and copying for
 * both. An empty image can come with error 0, so callers have to test the image and not the error
 * alone.
 */
#include "input/bitmap_copy.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "input/loaded_page.h"
#include "platform/handles.h"

namespace vemrak {
namespace {

// The engine refuses such a page; a copy of it could take gigabytes first.
bool has_a_side_too_long(const VemrakBitmap& record) {
    // The height is widened before std::abs because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    return record.bmWidth > kMaxPageSide || std::abs(int64_t{record.bmHeight}) > kMaxPageSide;
}

}  // namespace

BitmapCopy mtCopyBitmapBits(const VemrakBitmap& record) {
    const int64_t rowBytes = packed_row_bytes(record.bmWidth, record.bmBitsPixel);
    // The stride may exceed the packed row but not fall short of it: 10 pixels at 24 bits need 30
    // bytes, so 32 passes and 28 is refused.
    if (!record.bmBits || record.bmWidth < 0 || record.bmWidthBytes < rowBytes) return {};
    if (has_a_side_too_long(record)) return {.error = VEMRAK_ERROR_LAYOUT};
    std::optional<OwnedBitmap> copy =
        try_new_bitmap(record.bmWidth, std::abs(int64_t{record.bmHeight}), record.bmBitsPixel, Fill::kNone);
    if (!copy) return {.error = VEMRAK_ERROR_BITMAP_COPY_MEMORY};

    copy->bitmap.type = record.bmType;
    copy->bitmap.planes = record.bmPlanes;
    // With a positive height the rows are reversed, so source row 0 of 3 lands in memory row 2. A
    // negative height already means bottom first and keeps its order.
    const RowOrder order = record.bmHeight > 0 ? RowOrder::kBottomUp : RowOrder::kTopDown;
    for (int y = 0; y < copy->bitmap.height && rowBytes > 0; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(record.bmBits) + int64_t{y} * record.bmWidthBytes;
        std::memcpy(row_in_order(copy->bitmap, order, y), row, static_cast<size_t>(rowBytes));
    }
    return {.image = std::move(copy)};
}

BitmapCopy mtCopyBitmapBits(VemrakBitmapHandle handle) {
    std::optional<VemrakBitmap> record = platform::describe_bitmap(handle);
    if (!record) return {.error = VEMRAK_ERROR_BITMAP_HANDLE};
    if (record->bmBits) return mtCopyBitmapBits(*record);
    if (has_a_side_too_long(*record)) return {.error = VEMRAK_ERROR_LAYOUT};

    const auto size = static_cast<size_t>(padded_to_dword(record->bmWidthBytes) * record->bmHeight);
    const std::unique_ptr<uint8_t, FreeMemory> rows(static_cast<uint8_t*>(std::calloc(size, 1)));
    if (!rows) return {.error = VEMRAK_ERROR_BITMAP_READ_MEMORY};
    // The system pads its rows as it likes, and only the count that it returns tells how.
    const size_t count = platform::read_bitmap_bits(handle, {rows.get(), size});
    // The stride is worked out from the bytes delivered: 320 bytes for 10 rows give 32, 300 give
    // 30. A count of 0 gives a stride of 0, which the record overload refuses for a page of
    // nonzero width.
    record->bmWidthBytes = static_cast<int32_t>(count / static_cast<size_t>(record->bmHeight));
    record->bmBits = rows.get();
    return mtCopyBitmapBits(*record);
}

VemrakBitmap public_record(const BarcodeBitmap& bitmap) {
    return {bitmap.type, bitmap.width, bitmap.height, bitmap.widthBytes, bitmap.planes, bitmap.bitsPixel, bitmap.bits};
}

BarcodeBitmap engine_bitmap(const VemrakBitmap& record) {
    auto* const bits = static_cast<uint8_t*>(record.bmBits);
    return {record.bmType, record.bmWidth, record.bmHeight, record.bmWidthBytes, record.bmPlanes, record.bmBitsPixel,
            bits};
}

VemrakBitmap* release_to_caller(std::optional<OwnedBitmap> image) {
    // The record is allocated before the pixels are released, so that if malloc fails `image`
    // still owns them and frees them on return.
    auto* record = image ? static_cast<VemrakBitmap*>(std::malloc(sizeof(VemrakBitmap))) : nullptr;
    if (!record) return nullptr;
    *record = public_record(image->bitmap);
    record->bmBits = image->pixels.release();
    return record;
}

void swap_red_and_blue(const BarcodeBitmap& bitmap) {
    for (int y = 0; bitmap.bitsPixel == 24 && y < bitmap.height; ++y) {
        // Starting again from memory_row for each row steps over the padding, such as the one byte
        // after 5 pixels of 3 bytes.
        uint8_t* pixel = memory_row(bitmap, y);
        for (int x = 0; x < bitmap.width; ++x, pixel += 3) std::swap(pixel[0], pixel[2]);
    }
}

}  // namespace vemrak
