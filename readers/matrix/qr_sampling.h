// From the reference points of a QR Code symbol to its grid of modules.
#pragma once

#include <vector>

#include "readers/matrix/qr_symbol.h"

namespace vemrak {

// For a symbol anchored at an alignment pattern. Returns the grid with evenly spaced columns and, where it differs,
// the grid with its columns as the timing pattern shows them. Empty when the geometry is degenerate.
std::vector<QrGrid> _vk_qr_sample_grid(const QrSymbol& symbol);

// For a symbol anchored where a fourth finder would be. Finders whose sizes differ by `finderDiffThreshold` or more,
// unless that is 0, are taken to be seen in perspective.
QrGrid _vk_qr_sample_grid_no_alignment(const QrSymbol& symbol, int finderDiffThreshold);

}  // namespace vemrak
