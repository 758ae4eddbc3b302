// GIF decoding, which Windows does itself (GDI+) and giflib does elsewhere.
#pragma once

#include <cstdint>
#include <span>

#include "platform/handles.h"

namespace vemrak::platform {

// The first frame on a white background, as 32-bit blue, green, red and alpha. Null when it cannot be decoded.
OwnedBitmapHandle decode_gif(std::span<const uint8_t> file);

}  // namespace vemrak::platform
