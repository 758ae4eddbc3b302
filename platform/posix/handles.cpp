#include "platform/handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/posix/new_bitmap.h"

namespace vemrak::platform {
namespace {

// The fields with which every DIB information header starts.
struct DibHeaderStart {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
};

bool is_bitmap(const VemrakBitmap& record) {
    return record.bmWidth > 0 && record.bmHeight > 0 && record.bmBitsPixel > 0 &&
           int64_t{record.bmWidthBytes} * 8 >= int64_t{record.bmWidth} * record.bmBitsPixel;
}

size_t pixel_bytes(const VemrakBitmap& record) {
    return static_cast<size_t>(record.bmWidthBytes) * static_cast<size_t>(record.bmHeight);
}

}  // namespace

OwnedBitmapHandle new_bitmap(const VemrakBitmap& layout) {
    if (!is_bitmap(layout)) return nullptr;
    OwnedBitmapHandle bitmap(static_cast<VemrakBitmap*>(std::calloc(1, sizeof(VemrakBitmap) + pixel_bytes(layout))));
    if (!bitmap) return nullptr;
    *bitmap = layout;
    bitmap->bmBits = bitmap.get() + 1;
    return bitmap;
}

void BitmapDeleter::operator()(VemrakBitmapHandle handle) const {
    std::free(handle);
}

OwnedBitmapHandle create_bitmap(const VemrakBitmap& record) {
    OwnedBitmapHandle bitmap = new_bitmap(record);
    if (bitmap && record.bmBits) std::memcpy(bitmap->bmBits, record.bmBits, pixel_bytes(record));
    return bitmap;
}

OwnedBitmapHandle create_dib_section(std::span<const uint8_t> information, std::span<const uint8_t> pixels) {
    DibHeaderStart header;
    if (information.size() < sizeof header) return nullptr;
    std::memcpy(&header, information.data(), sizeof header);
    const int64_t stride = (int64_t{header.width} * header.bitsPerPixel + 31) / 32 * 4;
    const int64_t height = std::abs(int64_t{header.height});
    if (stride <= 0 || std::max(stride, height) > std::numeric_limits<int32_t>::max()) return nullptr;

    OwnedBitmapHandle bitmap = new_bitmap({.bmWidth = header.width,
                                           .bmHeight = static_cast<int32_t>(height),
                                           .bmWidthBytes = static_cast<int32_t>(stride),
                                           .bmPlanes = header.planes,
                                           .bmBitsPixel = header.bitsPerPixel});
    for (int64_t row = 0; bitmap && row < height && !pixels.empty(); ++row) {
        const int64_t fromTop = header.height < 0 ? row : height - 1 - row;
        const size_t count = std::min(pixels.size(), static_cast<size_t>(stride));
        std::memcpy(static_cast<uint8_t*>(bitmap->bmBits) + fromTop * stride, pixels.data(), count);
        pixels = pixels.subspan(count);
    }
    return bitmap;
}

std::optional<VemrakBitmap> describe_bitmap(VemrakBitmapHandle handle) {
    if (!handle || !handle->bmBits || !is_bitmap(*handle)) return std::nullopt;
    return *handle;
}

size_t read_bitmap_bits(VemrakBitmapHandle handle, std::span<uint8_t> rows) {
    const size_t count = std::min(rows.size(), pixel_bytes(*handle));
    std::memcpy(rows.data(), handle->bmBits, count);
    return count;
}

LockedMemory::LockedMemory(VemrakGlobalHandle handle) : handle_(handle) {
    if (handle_ && handle_->bytes) bytes_ = {static_cast<uint8_t*>(handle_->bytes), handle_->size};
}

LockedMemory::~LockedMemory() = default;

}  // namespace vemrak::platform
