/*
 * Takes a file, bytes in memory, a bitmap or a DIB, picks a scan by what it holds, and leaves the
 * number of barcodes or a failure code in session.count. A file is tried by its extension first
 * and, after a general failure, by its first bytes. Each route ends in store_count, and
 * finish_route adds the call of mtFinishScan. The resolution and photometric values in
 * session.cached are shared: the BMP and DIB routes overwrite some of them from the image, and
 * scan_copy reads them.
 */
#include "api/scan_routes.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "api/pdf_routes.h"
#include "engine/page_scan.h"
#include "input/bitmap_copy.h"
#include "input/bmp.h"
#include "platform/gif.h"
#include "platform/handles.h"

namespace vemrak {
namespace {

constexpr std::string_view kUrlSchemes[] = {"http://", "https://", "ftp://"};

// scan_bitmap_dump reads the record straight from the file, so the pixel rows are expected from
// byte 32 on.
static_assert(sizeof(VemrakBitmap) == 32, "a bitmap dump starts with this record");

int16_t scan_copy(BarcodeInstance& session, const OwnedBitmap& copy) {
    const CachedSettings& cached = session.cached;
    return store_count(session,
                       _vk_scan_user_bitmap(*session.engine, copy.bitmap, cached.BitmapResolution, cached.Photometric));
}

// A layout that the engine would refuse gives its count, as the scan of a copy would have.
int16_t fail_to_copy(BarcodeInstance& session, const BitmapCopy& copy) {
    if (copy.error == VEMRAK_ERROR_LAYOUT) return store_count(session, kUnsupportedLayout);
    if (copy.error != 0) record_error(session, copy.error);
    return store_count(session, kGeneralFailure);
}

int16_t scanBmpBytes(BarcodeInstance& session, Bytes file) {
    CachedSettings& cached = session.cached;
    const std::optional<Dib> dib = parse_bmp(file);
    // Set before the check, so bytes that are no bitmap leave the value 1 behind. The resolution
    // stays the one in the settings, whereas mtScanDib takes it from the DIB.
    cached.Photometric = dib ? dib_photometric(*dib) : 1;
    if (!dib) return store_count(session, kGeneralFailure);
    return store_count(session, scan_dib(*session.engine, *dib, cached.BitmapResolution, cached.Photometric));
}

int16_t scan_gif(BarcodeInstance& session, Bytes file) {
    const platform::OwnedBitmapHandle bitmap = platform::decode_gif(file);
    return bitmap ? scan_bitmap_handle(session, bitmap.get()) : store_count(session, kGeneralFailure);
}

// A file that cannot be read is passed on as an empty one, which no route accepts.
std::vector<uint8_t> file_bytes(const BarcodeInstance& session, const char* path) {
    return read_whole_file(*session.engine, path).value_or(std::vector<uint8_t>{});
}

FileKind kind_of_content(const BarcodeInstance& session, const char* path) {
    std::array<uint8_t, kSignatureLength> start;
    const platform::File file = vemrakFopen(*session.engine, path, "rb");
    // The signature is read as one item, so a file shorter than kSignatureLength counts as
    // unknown.
    if (!file || std::fread(start.data(), start.size(), 1, file.get()) != 1) return FileKind::kUnknown;
    return mtDetectFileType(start);
}

int16_t route_file(BarcodeInstance& session, const char* path, FileKind kind) {
    switch (kind) {
        case FileKind::kUnknown:
            return store_count(session, fail_with(*session.engine, kGeneralFailure));
        case FileKind::kBmp:
            return scanBmpBytes(session, file_bytes(session, path));
        case FileKind::kGif:
            return scan_gif(session, file_bytes(session, path));
        case FileKind::kPdf:
            return mtScanPdfFile(session, {.path = path});
        case FileKind::kDump:
            return scan_bitmap_dump(session, path);
        default:
            return finish_route(session, VKReadBarCode(*session.engine, path, kind));
    }
}

int16_t scan_file_as(BarcodeInstance& session, const char* path, FileKind kind) {
    // The return value can be dropped because every route has stored it in session.count.
    route_file(session, path, kind);
    // Some kinds reach the engine as a nameless bitmap, but a results file has to say where the barcodes came from.
    std::string& name = session.engine->source.fileName;
    if (name.empty()) name = path;
    return session.count;
}

}  // namespace

int16_t store_count(BarcodeInstance& session, int result) {
    // More than 32767 barcodes are reported as 32767. Without the limit a count of 40000 would
    // turn into -25536 and look like a failure. Negative codes pass through unchanged.
    return session.count = static_cast<int16_t>(std::min<int>(result, INT16_MAX));
}

int16_t finish_route(BarcodeInstance& session, int result) {
    // The count is stored first because mtFinishScan is given nothing but the session, and it is
    // read back afterwards.
    store_count(session, result);
    mtFinishScan(session);
    return session.count;
}

int16_t mtScanFile(BarcodeInstance& session, const char* path) {
    clear_errors(session);
    const std::string_view name = path ? path : "";
    if (name.empty() || name.size() > kMaxPathLength)
        return store_count(session, fail_with(*session.engine, kGeneralFailure));

    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos;
    const auto startsName = [&](std::string_view scheme) { return name.starts_with(scheme); };
    // A name that begins with one of the schemes and contains a dot is reported as holding no
    // barcodes, a count of 0 and not a failure, and nothing is opened.
    if (hasExtension && std::ranges::any_of(kUrlSchemes, startsName)) return store_count(session, 0);

    const FileKind named = hasExtension ? kind_of_type(name.substr(dot + 1)) : FileKind::kUnknown;
    // Only a general failure leads to a second attempt; other codes, such as that for an
    // unsupported layout, stand. A name without an extension is kUnknown, fails at once in
    // route_file and so is always judged by its content.
    if (scan_file_as(session, path, named) != kGeneralFailure) return session.count;

    const FileKind actual = kind_of_content(session, path);
    // Trying the same kind again would only repeat the failure. A PDF named page.bmp, however,
    // fails as a bitmap and is then scanned as kPdf.
    if (actual == FileKind::kUnknown || actual == named) return session.count;
    // The errors of the first attempt must go, or they would be reported beside the result of the
    // second.
    clear_errors(session);
    begin_source(*session.engine, "");
    return scan_file_as(session, path, actual);
}

int16_t scan_memory(BarcodeInstance& session, Bytes bytes) {
    switch (mtDetectFileType(bytes)) {
        case FileKind::kUnknown:
            return store_count(session, fail_with(*session.engine, kGeneralFailure));
        case FileKind::kBmp:
            return finish_route(session, scanBmpBytes(session, bytes));
        case FileKind::kGif:
            return finish_route(session, scan_gif(session, bytes));
        case FileKind::kPdf:
            return mtScanPdfFile(session, {.bytes = bytes});
        default:
            return finish_route(session, VKReadBarCodeFromMemory(*session.engine, bytes));
    }
}

int16_t scan_bitmap_handle(BarcodeInstance& session, VemrakBitmapHandle handle) {
    const BitmapCopy copy = mtCopyBitmapBits(handle);
    return copy.image ? finish_route(session, scan_copy(session, *copy.image)) : fail_to_copy(session, copy);
}

int16_t scan_bitmap_record(BarcodeInstance& session, const VemrakBitmap& record) {
    const BitmapCopy copy = mtCopyBitmapBits(record);
    return copy.image ? scan_copy(session, *copy.image) : fail_to_copy(session, copy);
}

int16_t mtScanDib(BarcodeInstance& session, VemrakGlobalHandle handle) {
    if (!handle) {
        session.lastError = VEMRAK_ERROR_NULL_DIB;
        // Cleared so that a system error from an earlier call isn't taken for the cause.
        session.lastWinError = 0;
        return store_count(session, kGeneralFailure);
    }
    // The memory stays locked until the function returns, which covers both the parsing and the
    // scan.
    const platform::LockedMemory block(handle);
    if (block.bytes().empty()) return store_count(session, kGeneralFailure);
    const std::optional<Dib> dib = parse_packed_dib(block.bytes());
    if (!dib) return finish_route(session, kGeneralFailure);

    CachedSettings& cached = session.cached;
    // The DIB's own values replace the cached ones, and they stay in the session after this scan.
    cached.BitmapResolution = dib_resolution(*dib);
    cached.Photometric = dib_photometric(*dib);
    return finish_route(session, scan_dib(*session.engine, *dib, cached.BitmapResolution, cached.Photometric));
}

int16_t scan_bitmap_dump(BarcodeInstance& session, const char* path) {
    VemrakBitmap record;
    const platform::File file = path ? vemrakFopen(*session.engine, path, "rb") : nullptr;
    if (!file || std::fread(&record, sizeof record, 1, file.get()) != 1) return store_count(session, kGeneralFailure);

    // The product is taken in 64 bits: 100000 bytes by 50000 rows is 5000000000, which would
    // overflow an int but is refused here as above UINT32_MAX.
    const int64_t size = int64_t{record.bmWidthBytes} * record.bmHeight;
    // Everything is checked before the rows are allocated, so a damaged record can't ask for more
    // memory than the file has bytes. With 4 bytes by 10 rows the file needs at least 32 + 40 = 72
    // bytes; an unknown file size counts as 0 and is refused.
    const bool isWhole = record.bmHeight > 0 && size > 0 && size <= UINT32_MAX &&
                         sizeof record + size <= platform::file_size(file.get()).value_or(0);
    if (!isWhole) return store_count(session, kGeneralFailure);
    std::vector<uint8_t> rows(static_cast<size_t>(size));
    if (std::fread(rows.data(), rows.size(), 1, file.get()) != 1) return store_count(session, kGeneralFailure);
    // The pointer that came with the record means nothing in this process and has to be replaced
    // before the scan. rows must outlive the call below.
    record.bmBits = rows.data();
    return finish_route(session, scan_bitmap_record(session, record));
}

}  // namespace vemrak
