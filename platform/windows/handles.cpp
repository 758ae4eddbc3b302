/*
 * Creates, describes and reads GDI bitmaps, and locks global memory for the life of an object.
 * Both ways of creating a bitmap from data end in new_dib_section, which zeroes the pixels; the
 * caller's bytes are then copied over them, limited to what source and target both hold. A short
 * source therefore leaves zeros, not stray memory.
 */
#include "platform/handles.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/windows/new_bitmap.h"

namespace vemrak::platform {
namespace {

HBITMAP native(VemrakBitmapHandle handle) {
    return reinterpret_cast<HBITMAP>(handle);
}

VemrakBitmapHandle handle_of(HBITMAP bitmap) {
    return reinterpret_cast<VemrakBitmapHandle>(bitmap);
}

// Bytes in a row, rounded up to a multiple of 4 as DIBs require: 10 pixels of 24 bits are 240
// bits, (240 + 31) / 32 = 8 units, 32 bytes.
size_t dib_stride(int32_t width, int bitsPerPixel) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
}

// A DIB section of the information's layout with its pixels zero. Null when the system refuses.
HBITMAP new_dib_section(const BITMAPINFO& information, uint8_t*& pixels) {
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &information, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint8_t*>(bits);
    if (!bitmap) return nullptr;
    const BITMAPINFOHEADER& header = information.bmiHeader;
    // The height is negative for rows that run from the top, so its absolute value sizes the
    // memory.
    std::memset(pixels, 0, dib_stride(header.biWidth, header.biBitCount) * std::abs(header.biHeight));
    return bitmap;
}

}  // namespace

void BitmapDeleter::operator()(VemrakBitmapHandle handle) const {
    DeleteObject(native(handle));
}

OwnedBitmapHandle new_bitmap(const VemrakBitmap& layout, uint8_t*& pixels) {
    // BITMAPINFO declares room for one colour only; this has the same layout with two. The
    // negative height puts the first row at the start of the memory.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } information = {.header = {.biSize = sizeof(BITMAPINFOHEADER),
                                .biWidth = layout.bmWidth,
                                .biHeight = -layout.bmHeight,
                                .biPlanes = 1,
                                .biBitCount = layout.bmBitsPixel,
                                .biCompression = BI_RGB},
                     .colours = {{255, 255, 255, 0}, {0, 0, 0, 0}}};
    if (layout.bmWidth <= 0 || layout.bmHeight <= 0) return nullptr;
    return OwnedBitmapHandle(handle_of(new_dib_section(reinterpret_cast<const BITMAPINFO&>(information), pixels)));
}

OwnedBitmapHandle create_bitmap(const VemrakBitmap& record) {
    uint8_t* pixels;
    OwnedBitmapHandle bitmap = new_bitmap(record, pixels);
    // A record without bits yields the zeroed bitmap.
    if (!bitmap || !record.bmBits) return bitmap;

    const size_t stride = dib_stride(record.bmWidth, record.bmBitsPixel);
    // The record's rows may be padded differently from the section's. With 30 bytes against 32, 30
    // are copied and the last two stay zero; a negative row width copies nothing.
    const size_t count = std::min(stride, static_cast<size_t>(std::max(record.bmWidthBytes, 0)));
    for (int32_t row = 0; row < record.bmHeight; ++row) {
        std::memcpy(pixels + row * stride,
                    static_cast<const uint8_t*>(record.bmBits) + int64_t{row} * record.bmWidthBytes, count);
    }
    return bitmap;
}

// Builds a bitmap from a packed header, optional masks and colour table, and separate pixels. The
// header is copied out first, because the bytes need not be aligned for it.
OwnedBitmapHandle create_dib_section(std::span<const uint8_t> information, std::span<const uint8_t> pixels) {
    BITMAPINFOHEADER header;
    if (information.size() < sizeof header) return nullptr;
    std::memcpy(&header, information.data(), sizeof header);
    // Computed in 64 bits, so that width times depth cannot overflow before the checks. A negative
    // height passes them, as it means rows from the top.
    const int64_t stride = (int64_t{header.biWidth} * header.biBitCount + 31) / 32 * 4;
    if (header.biWidth <= 0 || stride <= 0 || header.biHeight == 0) return nullptr;

    // A longer header than the system's own ends in the colour masks, which the plain header takes behind it, ahead
    // of the colour table that follows the long header.
    constexpr size_t kMasksSize = 3 * sizeof(DWORD);
    // The stated size is kept between the plain header and the bytes present, so the subspan below
    // stays in range.
    const size_t headerSize = std::clamp<size_t>(header.biSize, sizeof header, information.size());
    // With a plain 40-byte header the masks already lie behind it and are copied along with the
    // colours, so nothing is taken here. A 124-byte header holds them at offset 40.
    const size_t masksSize =
        header.biCompression == BI_BITFIELDS && headerSize >= sizeof header + kMasksSize ? kMasksSize : 0;
    // Sized for three masks and 256 colours, the most that the system reads, and zeroed so that a
    // short table leaves black entries.
    std::vector<uint8_t> plain(sizeof header + kMasksSize + 256 * sizeof(RGBQUAD));
    header.biSize = sizeof header;
    std::memcpy(plain.data(), &header, sizeof header);
    auto next = std::copy_n(information.begin() + sizeof header, masksSize, plain.begin() + sizeof header);
    const std::span<const uint8_t> colours = information.subspan(headerSize);
    std::copy_n(colours.begin(), std::min<size_t>(colours.size(), plain.end() - next), next);

    uint8_t* bits;
    OwnedBitmapHandle bitmap(handle_of(new_dib_section(*reinterpret_cast<const BITMAPINFO*>(plain.data()), bits)));
    if (!bitmap) return nullptr;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(std::abs(header.biHeight));
    // Missing pixels stay zero and surplus ones are ignored.
    std::memcpy(bits, pixels.data(), std::min(size, pixels.size()));
    return bitmap;
}

// The system does not tell whether a DIB section's rows run from the top, so they are always read through a copy.
std::optional<VemrakBitmap> describe_bitmap(VemrakBitmapHandle handle) {
    BITMAP bitmap;
    // A handle that is not a bitmap fills in a different size, or none.
    if (GetObjectW(native(handle), sizeof bitmap, &bitmap) != sizeof bitmap) return std::nullopt;
    if (bitmap.bmWidth <= 0 || bitmap.bmHeight == 0 || bitmap.bmPlanes == 0) return std::nullopt;
    return VemrakBitmap{.bmType = bitmap.bmType,
                        .bmWidth = bitmap.bmWidth,
                        .bmHeight = std::abs(bitmap.bmHeight),
                        .bmWidthBytes = bitmap.bmWidthBytes,
                        .bmPlanes = bitmap.bmPlanes,
                        .bmBitsPixel = bitmap.bmBitsPixel,
                        .bmBits = nullptr};
}

size_t read_bitmap_bits(VemrakBitmapHandle handle, std::span<uint8_t> rows) {
    // GetBitmapBits counts in a LONG, so a larger span is filled only up to MAXLONG bytes.
    const LONG size = static_cast<LONG>(std::min<size_t>(rows.size(), MAXLONG));
    return static_cast<size_t>(std::max(GetBitmapBits(native(handle), size, rows.data()), LONG{0}));
}

LockedMemory::LockedMemory(VemrakGlobalHandle handle) : handle_(handle) {
    // A null handle or a failed lock leaves the bytes empty, which the destructor takes as nothing
    // to unlock.
    if (void* bytes = handle_ ? GlobalLock(handle_) : nullptr) {
        bytes_ = {static_cast<uint8_t*>(bytes), GlobalSize(handle_)};
    }
}

LockedMemory::~LockedMemory() {
    if (!bytes_.empty()) GlobalUnlock(handle_);
}

}  // namespace vemrak::platform
