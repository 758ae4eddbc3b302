// Decides which cells of the codeword matrix to trust, and has the others worked out from the check codewords.
#pragma once

#include <vector>

#include "readers/pdf417/symbol.h"

namespace vemrak {

struct BarcodeState;

// The corrected codewords in reading order, or none. On success they are also written into the matrix, and the
// `quality` of `pdf` is set.
std::vector<int> pdf417_error_correct(const BarcodeState& state, Pdf417Candidate& pdf, Pdf417Columns& matrix);

// Sets `unknownCount`, and `debugText` to a dump of the matrix with the votes of each cell.
void pdf417_debug_text(Pdf417Candidate& pdf, const Pdf417Columns& matrix);

}  // namespace vemrak
