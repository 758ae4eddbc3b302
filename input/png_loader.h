// PNG images of every kind as 32 bits in the order blue, green, red, alpha, bottom row first.
#pragma once

#include <optional>

#include "input/files.h"
#include "input/loaded_page.h"

namespace vemrak {

std::optional<LoadedPage> vemrakLoadPNGImage(BarcodeState& state, Bytes bytes);
std::optional<LoadedPage> vemrakLoadPNGFile(BarcodeState& state, const char* path);

}  // namespace vemrak
