// Takes the measure of a DataMatrix candidate: where exactly its corners lie, and how many modules lie between them.
#pragma once

#include <array>
#include <optional>

#include "readers/matrix/datamatrix_candidate.h"

namespace vemrak {

// Blur and ragged print round the corners off; the straight parts of the two legs tell where they were.
void adjustCornersNormal(const BarcodeState& state, dmbar& candidate);

enum class Axis { kColumns, kRows };

// Sides of square symbols, the likeliest first.
using SizeEstimates = std::array<int, 3>;
constexpr int kNoEstimate = -1;

std::optional<SizeEstimates> _vk_dm_module_count(const BarcodeState& state, const dmbar& candidate, Axis axis);

}  // namespace vemrak
