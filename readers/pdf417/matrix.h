// Votes the readings of a symbol into its matrix of codewords.
#pragma once

#include "readers/pdf417/symbol.h"

namespace vemrak {

struct BarcodeState;

// `nDataColumns` columns of `nRows` cells. A cell that no reading reached has no value and no votes.
Pdf417Columns _pdf417_create_matrix(const BarcodeState& state, const Pdf417Candidate& pdf,
                                    const Pdf417Columns& columns);

}  // namespace vemrak
