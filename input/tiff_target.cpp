/*
 * Opens the TIFF that an export writes to. Before appending to a file with content, it walks the
 * existing pages through a separate read handle, which is closed again before the file is opened
 * for writing.
 */
#include "input/tiff_target.h"

#include <tiffio.h>

#include "platform/files.h"

namespace vemrak {
namespace {

// An empty file, such as a host makes to reserve a name, holds nothing that could be lost.
bool has_pages_to_keep(const BarcodeState& state, const char* path) {
    const platform::File file(platform::open_file(path, "rb", state.engine.FilePathEncoding != 0));
    // A missing file has nothing to keep. One whose size cannot be told counts as having content,
    // so that it is still checked.
    return file && platform::file_size(file.get()).value_or(1) != 0;
}

bool can_be_read_to_its_end(const BarcodeState& state, const char* path) {
    const TiffFile tiff = vemrakTIFFOpen(state, path, "r");
    if (!tiff) return false;
    while (!TIFFLastDirectory(tiff.get())) {
        if (!TIFFReadDirectory(tiff.get())) return false;
    }
    return true;
}

}  // namespace

TiffFile open_tiff_target(BarcodeState& state, const ExportRequest& request) {
    // This must come before the opening below, which may already alter the file.
    if (request.append && has_pages_to_keep(state, request.target) && !can_be_read_to_its_end(state, request.target)) {
        export_failure(state, VEMRAK_ERROR_EXPORT_TIFF, "Failed to load append document\n");
        return nullptr;
    }
    TiffFile target = vemrakTIFFOpen(state, request.target, request.append ? "a" : "w");
    if (!target) export_failure(state, VEMRAK_ERROR_EXPORT_TIFF, "TIFFOpen failedn");
    return target;
}

}  // namespace vemrak
