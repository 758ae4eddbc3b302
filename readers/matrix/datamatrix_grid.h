#pragma once

#include <optional>

#include "readers/matrix/datamatrix_candidate.h"
#include "readers/matrix/datamatrix_codewords.h"

namespace vemrak {

// A candidate with fewer or more of its modules dark, in percent, is no symbol but a patch of paper or of ink.
constexpr int kFewestDarkPercent = 20;
constexpr int kMostDarkPercent = 80;

struct DataGrid {
    MappingGrid modules;
    int timerErrors = 0;  // counted for the 10x10 symbol only, whose error correction is too weak to vouch for it alone
};

// Samples the candidate as a symbol of the given size; nothing when its solid and timing lines do not bear that out.
// Either way it records the share of dark modules in the candidate, or one as far from the bounds above.
std::optional<DataGrid> createDataGrid(const BarcodeState& state, dmbar& candidate, const DataMatrixSize& size);

}  // namespace vemrak
