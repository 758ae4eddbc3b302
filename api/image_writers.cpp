// The exports that save a host's bitmap to a file.
#include <cstddef>
#include <cstring>

#include "api/session.h"
#include "api/streams.h"
#include "engine/helpers.h"
#include "input/bitmap_copy.h"
#include "input/bmp.h"

using namespace vemrak;

namespace {

enum DibCompression : uint32_t { kRunLength8 = 1, kRunLength4 = 2 };

bool write_dump(platform::File file, const BarcodeBitmap& bitmap) {
    // The record's padding and its address of the pixels are written as zeros.
    const VemrakBitmap record = public_record(bitmap);
    uint8_t header[sizeof record] = {};
    std::memcpy(header, &record, offsetof(VemrakBitmap, bmBitsPixel) + sizeof record.bmBitsPixel);
    std::fwrite(header, 1, sizeof header, file.get());
    std::fwrite(bitmap.bits, 1, byte_size(bitmap), file.get());
    return close_written_file(std::move(file));
}

bool write_bmp(platform::File file, Bytes dib, uint64_t pixelOffset) {
    // BITMAPFILEHEADER behind its two letters: the file's size, two reserved words, the offset of the pixels.
    const uint32_t fields[] = {static_cast<uint32_t>(kBmpFileHeaderSize + dib.size()), 0,
                               static_cast<uint32_t>(kBmpFileHeaderSize + pixelOffset)};
    write_text(file.get(), "BM");
    std::fwrite(fields, 1, sizeof fields, file.get());
    std::fwrite(dib.data(), 1, dib.size(), file.get());
    return close_written_file(std::move(file));
}

platform::File create_file(const char* path) {
    return path ? vemrakFopen(*default_session()->engine, path, "wb") : nullptr;
}

bool save_bitmap(VemrakBitmapHandle handle, const char* path) {
    const BitmapCopy copy = mtCopyBitmapBits(handle);
    if (!copy.image) {
        if (copy.error != 0) record_error(*default_session(), copy.error);
        return false;
    }
    platform::File file = create_file(path);
    if (file) return write_dump(std::move(file), copy.image->bitmap);
    _vk_warning_box("Cannot open output file");
    return false;
}

bool save_dib(std::span<uint8_t> block, const char* path) {
    const std::optional<DibHeader> header = read_dib_header(block);
    if (!header || header->size != kDibInfoHeaderSize || header->width < 0) return false;

    const bool runLength = header->compression == kRunLength8 || header->compression == kRunLength4;
    const uint64_t pixelBytes = runLength ? header->imageSize : dibImageSize(*header);
    const uint64_t pixelOffset = kDibInfoHeaderSize + dibColorTableSize(*header);
    const uint64_t room = std::min<uint64_t>(block.size(), UINT32_MAX - kBmpFileHeaderSize);
    if (pixelOffset > room || pixelBytes > room - pixelOffset) return false;

    const auto imageSize = static_cast<uint32_t>(pixelBytes);
    std::memcpy(block.data() + offsetof(DibHeader, imageSize), &imageSize, sizeof imageSize);
    platform::File file = create_file(path);
    return file && write_bmp(std::move(file), block.first(pixelOffset + pixelBytes), pixelOffset);
}

}  // namespace

int vkSaveBitmap(VemrakBitmapHandle bitmap, const char* path) {
    return guarded(0, [&] { return save_bitmap(bitmap, path); });
}

int vkSaveDIBtoBMP(VemrakGlobalHandle dib, const char* path) {
    return guarded(0, [&] { return dib && save_dib(platform::LockedMemory(dib).bytes(), path); });
}
