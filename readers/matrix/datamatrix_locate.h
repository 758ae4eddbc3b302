// From the three corners of a DataMatrix finder to the sizes worth reading.
#pragma once

#include "readers/matrix/datamatrix_candidate.h"

namespace vemrak {

// Whether the corners make a plausible L. Records in the candidate how its legs compare.
bool _vk_dm_check_corners(const BarcodeState& state, dmbar& candidate);

// Whether the symbol was decoded, by this call or earlier in the pass.
bool _vk_datamatrix_locate(BarcodeState& state, dmbar candidate);

}  // namespace vemrak
