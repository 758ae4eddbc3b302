// JPEG images as libjpeg decodes them: 8 bits of grey, 24 in the order red, green, blue, or 32 of CMYK. Rows are padded
// with white, and the width takes in the whole pixels of that padding. Data that ends early gives a whole bitmap.
#pragma once

#include <optional>

#include "input/files.h"
#include "input/loaded_page.h"

namespace vemrak {

std::optional<LoadedPage> vemrakLoadJPEGImage(BarcodeState& state, Bytes bytes, RowOrder order);
// The same with the samples of a grey page's blocks computed in `parts` shares, whatever threads the page has to take
// them; 1 leaves them all to libjpeg.
std::optional<LoadedPage> vemrakLoadJPEGImage(BarcodeState& state, Bytes bytes, RowOrder order, int parts);
std::optional<LoadedPage> vemrakLoadJPEGFile(BarcodeState& state, const char* path);

}  // namespace vemrak
