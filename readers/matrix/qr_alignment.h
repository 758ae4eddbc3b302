#pragma once

#include "readers/matrix/qr_symbol.h"

namespace vemrak {

// Sets the symbol's rectangle and its anchor. Of the alignment patterns only the bottom right one steers the sampling,
// so only that one is looked for; where it cannot be found, the anchor is the place predicted for it.
void _vk_qr_alignment_grid(QrSymbol& symbol);

}  // namespace vemrak
