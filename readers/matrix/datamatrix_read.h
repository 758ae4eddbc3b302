#pragma once

#include "readers/matrix/datamatrix_candidate.h"

namespace vemrak {

// Samples, corrects, decodes and reports the candidate as a symbol of the given size. True when it was decoded, even if
// its value was refused or is a result already.
bool _vk_read_datamatrix(BarcodeState& state, dmbar& candidate, int columns, int rows);

// Whether a point of the reading under way lies in a DataMatrix symbol that is a result already.
bool lies_in_read_datamatrix(BarcodeState& state, Point point);

}  // namespace vemrak
