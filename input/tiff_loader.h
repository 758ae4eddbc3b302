#pragma once

#include <optional>

#include "input/loaded_page.h"
#include "platform/tiff_files.h"

namespace vemrak {

// The current directory as a bitmap: 1, 4 or 8 bits a pixel for a grey page, else 24 in the order blue, green, red.
// In 4 and 8 bits 0 is always black. A 1-bit page keeps its bits and `photometric` tells their meaning, except that
// `invert` complements a white-is-zero one. A fax page is stretched to square pixels, which `source.faxScale` records.
// A damaged page is delivered as far as it decodes; nothing, with the cause in `lastError`, when none of it does.
std::optional<LoadedPage> vemrakLoadTifImage(BarcodeState& state, TIFF* tiff, RowOrder order, bool invert);

inline std::optional<LoadedPage> vemrakLoadTifPage(BarcodeState& state, TIFF* tiff) {
    return vemrakLoadTifImage(state, tiff, RowOrder::kBottomUp, false);
}

}  // namespace vemrak
