// GIF files, which the engine does not read by path: the loader exports and batch jobs decode them here.
#pragma once

#include <optional>

#include "engine/bitmap.h"

namespace vemrak {

struct BarcodeState;

// The first frame on white, rows padded to 4 bytes and the bottom one first. Nothing when the file cannot be read or
// decoded. May throw std::bad_alloc.
std::optional<OwnedBitmap> read_gif_file(const BarcodeState& state, const char* path);

}  // namespace vemrak
