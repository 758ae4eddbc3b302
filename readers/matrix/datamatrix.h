// The DataMatrix reader, as the engine calls it.
//
// A symbol that lies nearly square to the scan lines is found from a line that runs along one of its timing edges. At
// other angles it is found as a patch of ink, whose corners are tried as those of the finder.
#pragma once

#include <span>

#include "engine/runs.h"

namespace vemrak {

struct BarcodeState;

// Looks for timing edges in one reading of a line, and reads the symbols that they belong to.
void ProcessRunsDataMatrix(BarcodeState& state, int row, std::span<const Run> runs);

// Follows the patches of ink through a line, read forwards, and tries those that have ended.
void track_datamatrix_regions(BarcodeState& state, int row, std::span<const Run> runs);

// At the end of a pass: tries the patches that are left.
void decode_datamatrix_regions(BarcodeState& state);

// Forgets the patches and the attempts of a pass.
void _vk_free_datamatrix_regions(BarcodeState& state);

}  // namespace vemrak
