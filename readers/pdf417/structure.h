// Works out the shape of a symbol from its row indicators or row addresses, and how it lies in the image.
#pragma once

#include "readers/pdf417/symbol.h"

namespace vemrak {

struct BarcodeState;

// Sets the size, error correction, geometry and extent of `pdf`, trusting only values read on `minimumRun` lines in a
// row. On failure the status is kColumnsDisagree when nothing but the column count was wrong.
bool _pdf417_structure(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns, int minimumRun);

}  // namespace vemrak
