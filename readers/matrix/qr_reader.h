// The QR Code reader (ISO/IEC 18004), as the engine calls it.
#pragma once

#include "engine/runs.h"

namespace vemrak {

struct BarcodeState;

// Before each pass.
void _vk_qr_reset(BarcodeState& state);

// Files the finder patterns on a row. Where the row crosses two finders of one symbol, decodes that symbol at once.
void _vk_qr_read_row(BarcodeState& state, int row, const Run* runs, int nRuns, int quietWidth);

// After the horizontal pass: decodes the symbols that the filed finders form, and joins structured-append sequences.
void _vk_qr_read_page(BarcodeState& state);

}  // namespace vemrak
