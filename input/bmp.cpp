/*
 * Parses BMP files and packed DIBs into views of the caller's bytes, then scans them, wraps them
 * in bitmap handles or converts them to grey. Both parsers end in make_dib, whose range checks the
 * later functions rely on when they walk the rows without checking again. Palette pixels pass
 * through grey_table, and a copy for scanning is made only when that table changes something or
 * the rows lie top first. A Dib owns nothing, so the bytes that it was parsed from must outlive
 * it.
 */
#include "input/bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/page_scan.h"
#include "engine/state.h"

namespace vemrak {
namespace {

static_assert(std::endian::native == std::endian::little, "headers are read as they lie in the file");

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kColourMasksSize = 12;
constexpr size_t kPixelOffsetField = 10;
constexpr double kMetresPerInch = 0.0254;

enum Compression : uint32_t { kUncompressed = 0, kBitFields = 3 };

// These fields fill 12 bytes without padding, which lets read_record copy them straight from the
// data.
struct CoreHeader {
    uint32_t size;
    uint16_t width, height, planes, bitsPerPixel;
};

struct Colour {
    uint8_t blue, green, red;
};

// What each byte of pixels becomes.
using ByteTable = std::array<uint8_t, 256>;

// Copying avoids a misaligned read, since a DIB inside a file starts at byte 14. The size is not
// checked here: callers make sure that `bytes` holds a whole Record.
template <typename Record>
Record read_record(Bytes bytes) {
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

int64_t row_count(const DibHeader& header) {
    return std::abs(int64_t{header.height});
}

// For example, 5 pixels at 24 bits take 15 bytes and are stored in 16. The result stays in 64 bits
// so that is_readable can compare it with INT32_MAX before anything narrows it.
int64_t row_stride(const DibHeader& header) {
    return padded_to_dword(packed_row_bytes(std::abs(int64_t{header.width}), header.bitsPerPixel));
}

// A count of zero in the header stands for a full table, so 8 bits give 256 colours and 24 bits
// give none.
uint32_t colour_count(const DibHeader& header) {
    if (header.coloursUsed != 0) return header.coloursUsed;
    return header.bitsPerPixel <= 8 ? 1u << header.bitsPerPixel : 0;
}

uint32_t colour_entry_size(const DibHeader& header) {
    return header.size == kCoreHeaderSize ? 3 : 4;
}

// The two INT32_MAX limits keep the casts in stored_rows exact and the product in dibImageSize
// within 64 bits.
bool is_readable(const DibHeader& header) {
    constexpr uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
    return header.width > 0 && header.height != 0 && std::ranges::count(kDepths, header.bitsPerPixel) != 0 &&
           (header.compression == kUncompressed || header.compression == kBitFields) &&
           row_stride(header) <= INT32_MAX && row_count(header) <= INT32_MAX;
}

std::optional<Dib> make_dib(const DibHeader& header, Bytes dib, uint64_t pixelOffset) {
    // The offset is compared with the size first, because the unsigned subtraction on the next
    // line would wrap if it were larger.
    if (!is_readable(header) || pixelOffset > dib.size()) return std::nullopt;
    if (dibImageSize(header) > dib.size() - pixelOffset) return std::nullopt;
    return Dib{.header = header,
               .information = dib.first(std::min<uint64_t>(header.size + dibColorTableSize(header), dib.size())),
               .pixels = dib.subspan(pixelOffset, dibImageSize(header))};
}

// Black for an index that the table lacks.
Colour colour_at(const Dib& dib, size_t index) {
    // With a 40-byte header, entry 2 starts at byte 48. If the table has only two colours,
    // `information` ends there and the result is black.
    const size_t offset = dib.header.size + index * colour_entry_size(dib.header);
    if (offset + sizeof(Colour) > dib.information.size()) return {};
    return read_record<Colour>(dib.information.subspan(offset));
}

// Palette indexes to grey levels of the same depth. Nothing when the pixels need no change.
std::optional<ByteTable> grey_table(const Dib& dib) {
    if (dib.header.bitsPerPixel != 4 && dib.header.bitsPerPixel != 8) return std::nullopt;
    const auto nibble = [&](size_t index) {
        const Colour colour = colour_at(dib, index);
        // The sum of three bytes is brought down to 4 bits: white gives 765 / 48 = 15 and pure red
        // 255 / 48 = 5.
        return (colour.blue + colour.green + colour.red) / (3 * 16);
    };
    ByteTable table;
    bool changesAny = false;
    for (size_t byte = 0; byte < table.size(); ++byte) {
        // At 8 bits the blue byte alone is the grey level. At 4 bits a byte holds two pixels, so
        // its halves are looked up separately and joined again.
        table[byte] =
            dib.header.bitsPerPixel == 8 ? colour_at(dib, byte).blue : nibble(byte >> 4) << 4 | nibble(byte & 15);
        // A palette that is already a grey ramp maps each byte to itself, which lets scan_dib use
        // bottom-first rows without a copy. For 4 bits, a ramp in steps of 17 does so.
        changesAny |= table[byte] != byte;
    }
    return changesAny ? std::optional(table) : std::nullopt;
}

// The rows where they lie, in the file's order. They are only ever read.
BarcodeBitmap stored_rows(const Dib& dib) {
    return {.width = dib.header.width,
            .height = static_cast<int32_t>(row_count(dib.header)),
            .widthBytes = static_cast<int32_t>(row_stride(dib.header)),
            .planes = dib.header.planes,
            .bitsPixel = dib.header.bitsPerPixel,
            .bits = const_cast<uint8_t*>(dib.pixels.data())};
}

// A new bitmap whose rows `convert` makes from the DIB's. With `upright` the bottom row comes first in any case.
template <typename Convert>
std::optional<OwnedBitmap> convert_rows(const Dib& dib, int bitsPixel, bool upright, Convert convert) {
    const BarcodeBitmap source = stored_rows(dib);
    std::optional<OwnedBitmap> target = try_new_bitmap(source.width, source.height, bitsPixel, Fill::kNone);
    if (!target) return std::nullopt;
    target->bitmap.planes = source.planes;
    // kBottomUp reverses the rows and kTopDown keeps them as stored. Only a top-first DIB, with
    // its negative height, needs reversing to become upright.
    const RowOrder order = upright && dib.header.height < 0 ? RowOrder::kBottomUp : RowOrder::kTopDown;
    for (int y = 0; y < source.height; ++y) {
        convert(Bytes(memory_row(source, y), source.widthBytes), row_in_order(target->bitmap, order, y));
    }
    return target;
}

std::optional<OwnedBitmap> copy_as_grey(const Dib& dib, const std::optional<ByteTable>& table, bool upright) {
    // Source and target have the same depth and width, so whole stored rows are converted, padding
    // included. Without a table this serves only to reorder the rows.
    return convert_rows(dib, dib.header.bitsPerPixel, upright, [&](Bytes row, uint8_t* target) {
        if (table) {
            std::ranges::transform(row, target, [&](uint8_t byte) { return (*table)[byte]; });
        } else {
            std::ranges::copy(row, target);
        }
    });
}

}  // namespace

std::optional<DibHeader> read_dib_header(Bytes dib) {
    if (dib.size() < kCoreHeaderSize) return std::nullopt;
    const auto core = read_record<CoreHeader>(dib);
    if (core.size == kCoreHeaderSize)
        return DibHeader{core.size, core.width, core.height, core.planes, core.bitsPerPixel};
    // Sizes from 13 to 39 fit neither layout. A longer header keeps its own size, which colour_at
    // needs to find the table behind it.
    if (core.size < kDibInfoHeaderSize || core.size > dib.size()) return std::nullopt;
    return read_record<DibHeader>(dib);
}

uint64_t dibImageSize(const DibHeader& header) {
    return static_cast<uint64_t>(row_stride(header)) * static_cast<uint64_t>(row_count(header));
}

uint64_t dibColorTableSize(const DibHeader& header) {
    // Colour masks lie between header and table only after a 40-byte header; longer headers
    // contain them.
    const bool masksFollow = header.size == kDibInfoHeaderSize && header.compression == kBitFields;
    return (masksFollow ? kColourMasksSize : 0) + uint64_t{colour_count(header)} * colour_entry_size(header);
}

std::optional<Dib> parse_bmp(Bytes file) {
    if (file.size() <= kBmpFileHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const auto pixelOffset = read_record<uint32_t>(file.subspan(kPixelOffsetField));
    const Bytes dib = file.subspan(kBmpFileHeaderSize);
    const std::optional<DibHeader> header = read_dib_header(dib);
    if (!header || header->planes != 1 || pixelOffset < kBmpFileHeaderSize) return std::nullopt;
    // The stored offset counts from the start of the file, but make_dib counts from the DIB: 1078
    // becomes 1064. The check above keeps this from wrapping.
    return make_dib(*header, dib, pixelOffset - kBmpFileHeaderSize);
}

std::optional<Dib> parse_packed_dib(Bytes block) {
    const std::optional<DibHeader> header = read_dib_header(block);
    if (!header) return std::nullopt;
    // A packed DIB has no offset field, so its pixels are taken to start right behind the colour
    // table.
    return make_dib(*header, block, header->size + dibColorTableSize(*header));
}

int16_t dib_resolution(const Dib& dib) {
    // The fraction is dropped, so 3780 dots per metre give 96.012 and then 96. Zero, negative and
    // too large values fall back to the default.
    const auto dotsPerInch = static_cast<int32_t>(dib.header.xPixelsPerMetre * kMetresPerInch);
    return dotsPerInch > 0 && dotsPerInch <= INT16_MAX ? static_cast<int16_t>(dotsPerInch) : kDefaultResolution;
}

int16_t dib_photometric(const Dib& dib) {
    return dib.header.bitsPerPixel == 1 && colour_count(dib.header) > 1 && colour_at(dib, 0).blue == 255 ? 0 : 1;
}

int scan_dib(BarcodeState& state, const Dib& dib, float resolution, uint16_t photometric) {
    const std::optional<ByteTable> table = grey_table(dib);
    if (!table && dib.header.height > 0) return _vk_scan_user_bitmap(state, stored_rows(dib), resolution, photometric);
    const std::optional<OwnedBitmap> copy = copy_as_grey(dib, table, true);
    return copy ? _vk_scan_user_bitmap(state, copy->bitmap, resolution, photometric) : kGeneralFailure;
}

platform::OwnedBitmapHandle loadBmpAsDibSection(const Dib& dib) {
    if (dib.header.size == kCoreHeaderSize) return nullptr;
    const std::optional<ByteTable> table = grey_table(dib);
    if (!table) return platform::create_dib_section(dib.information, dib.pixels);
    const std::optional<OwnedBitmap> grey = copy_as_grey(dib, table, false);
    // The header goes along unchanged, and its height sign tells the row order. That is why the
    // grey rows were made with `upright` false.
    return grey ? platform::create_dib_section(dib.information, {grey->bitmap.bits, byte_size(grey->bitmap)}) : nullptr;
}

platform::OwnedBitmapHandle bmpBytesToDibSection(Bytes file) {
    const std::optional<Dib> dib = parse_bmp(file);
    return dib ? loadBmpAsDibSection(*dib) : nullptr;
}

std::optional<OwnedBitmap> bmp24ToGrey(Bytes file) {
    const std::optional<Dib> dib = parse_bmp(file);
    if (!dib || dib->header.bitsPerPixel != 24) return std::nullopt;
    const auto width = static_cast<size_t>(dib->header.width);
    return convert_rows(*dib, 8, true, [width](Bytes row, uint8_t* target) {
        // Only `width` pixels are read, which leaves out the row's padding. Bytes 10, 20 and 40
        // give 70 / 3 = 23.
        for (size_t x = 0; x < width; ++x) target[x] = (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3;
    });
}

}  // namespace vemrak
