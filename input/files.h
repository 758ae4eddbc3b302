// Every path of the library is opened here, so that it is UTF-8 when FilePathEncoding says so.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/files.h"

namespace vemrak {

struct BarcodeState;

using Bytes = std::span<const uint8_t>;

// A caller's buffer; empty for a null pointer.
inline Bytes bytes_at(const void* start, size_t length) {
    return start ? Bytes(static_cast<const uint8_t*>(start), length) : Bytes();
}

// The longest path that a scan accepts, in bytes.
constexpr size_t kMaxPathLength = 259;

bool paths_are_utf8(const BarcodeState& state);

platform::File vemrakFopen(const BarcodeState& state, const char* path, const char* mode);

// Nothing when the file cannot be opened or read. May throw std::bad_alloc.
std::optional<std::vector<uint8_t>> read_whole_file(const BarcodeState& state, const char* path);

}  // namespace vemrak
