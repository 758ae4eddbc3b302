#pragma once

#include <vector>

#include "readers/matrix/qr_symbol.h"

namespace vemrak {

enum class QrTimingPattern { kRow, kColumn };

// The centres of the timing pattern's modules, from module 7 to the eighth from last. Empty unless all of them show.
std::vector<QrVector> _vk_qr_timing_centres(const QrSymbol& symbol, QrTimingPattern pattern);

// The version that the timing patterns from the corner finder count, the row's where it can be counted, else the
// column's; 0 when neither can be. Unlike the version that the finders' distance and size suggest, this holds for large
// symbols whose finders were measured a little wide or narrow, as blur and the threshold make them.
int qr_timing_version(const QrSymbol& symbol);

// Whether a timing pattern runs between the two finders, on one side or the other of the line between their centres:
// as it does from the corner finder of a symbol to either of the others, and never between the finders of two symbols.
bool qr_joined_by_timing(const QrImage& image, const QrFinder& a, const QrFinder& b);

}  // namespace vemrak
