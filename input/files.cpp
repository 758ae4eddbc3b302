/*
 * Opens paths in the encoding that the state's FilePathEncoding selects, and reads whole files
 * through the same opener.
 */
#include "input/files.h"

#include "engine/state.h"

namespace vemrak {

bool paths_are_utf8(const BarcodeState& state) {
    return state.engine.FilePathEncoding != 0;
}

platform::File vemrakFopen(const BarcodeState& state, const char* path, const char* mode) {
    return platform::File(platform::open_file(path, mode, paths_are_utf8(state)));
}

std::optional<std::vector<uint8_t>> read_whole_file(const BarcodeState& state, const char* path) {
    const platform::File file = vemrakFopen(state, path, "rb");
    const std::optional<uint64_t> size = file ? platform::file_size(file.get()) : std::nullopt;
    if (!size) return std::nullopt;
    std::vector<uint8_t> bytes(*size);
    // An empty file gives an empty vector, not a failure: fread returns 0 for items of size zero,
    // which the comparison would take for an error.
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, file.get()) != 1) return std::nullopt;
    return bytes;
}

}  // namespace vemrak
