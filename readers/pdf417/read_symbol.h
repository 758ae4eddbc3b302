// Reads the whole symbol behind a start: columns, structure, codeword matrix, error correction and data.
#pragma once

#include <string>

#include "readers/pdf417/symbol_character.h"

namespace vemrak {

// Tries each way of measuring until one gives a value. Returns the value, or an empty text; the `status` of `pdf`
// tells how far the reads went.
std::string _pdf417_read_symbol(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf);

}  // namespace vemrak
