#pragma once

#include <vector>

#include "readers/matrix/qr_symbol.h"

namespace vemrak {

enum class QrTimingPattern { kRow, kColumn };

// The centres of the timing pattern's modules, from module 7 to the eighth from last. Empty unless all of them show.
std::vector<QrVector> _vk_qr_timing_centres(const QrSymbol& symbol, QrTimingPattern pattern);

}  // namespace vemrak
