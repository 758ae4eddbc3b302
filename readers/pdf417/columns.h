// Collects the readings of a symbol: each column is located on the start line, then followed up and down the image.
#pragma once

#include "readers/pdf417/symbol_character.h"

namespace vemrak {

// One list for each of the `nColumns` columns, and for a compact symbol one more, where a right row indicator would be.
// None when time runs out, or when the left row indicator contradicts `nColumns`; `columnEstimate` holds its count.
Pdf417Columns _pdf417_read_columns(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf);

// Writes lists of readings, or a codeword matrix, to the trace.
void _pdf417_print_columns(const BarcodeState& state, const Pdf417Columns& columns);

}  // namespace vemrak
