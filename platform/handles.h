// Bitmap handles and global memory handles. On Windows they are the system's; elsewhere they point to the plain
// records that the public header declares.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

#include "vemrak/barcode.h"

namespace vemrak::platform {

struct BitmapDeleter {
    void operator()(VemrakBitmapHandle handle) const;
};
using OwnedBitmapHandle = std::unique_ptr<std::remove_pointer_t<VemrakBitmapHandle>, BitmapDeleter>;

// A new bitmap with a copy of the record's rows, the first of them at the top. Null on failure.
OwnedBitmapHandle create_bitmap(const VemrakBitmap& record);

// A new bitmap from a DIB's information (header and colour table) and its pixels. Rows that `pixels` lacks are zero.
OwnedBitmapHandle create_dib_section(std::span<const uint8_t> information, std::span<const uint8_t> pixels);

// The size and depth of a bitmap, with a height above 0; nothing when the handle is not one. `bmBits` is null unless
// the rows can be read in place, top row first.
std::optional<VemrakBitmap> describe_bitmap(VemrakBitmapHandle handle);

// Copies the rows, top row first and with the system's own padding. Returns the number of bytes copied.
size_t read_bitmap_bits(VemrakBitmapHandle handle, std::span<uint8_t> rows);

// The bytes of a global memory block, held in place while this lives. Empty when the block cannot be locked.
class LockedMemory {
public:
    explicit LockedMemory(VemrakGlobalHandle handle);
    LockedMemory(const LockedMemory&) = delete;
    LockedMemory& operator=(const LockedMemory&) = delete;
    ~LockedMemory();

    std::span<uint8_t> bytes() const { return bytes_; }

private:
    VemrakGlobalHandle handle_;
    std::span<uint8_t> bytes_;
};

}  // namespace vemrak::platform
