#pragma once

#include "engine/settings.h"
#include "readers/matrix/qr_symbol.h"

namespace vemrak {

// Samples the symbol and corrects its codewords; while that fails, nudges its reference points and tries again. On
// success the symbol has its payload. Returns false when its geometry is degenerate.
bool _vk_qr_sample_symbol(const BarcodeSettings& settings, QrSymbol& symbol);

}  // namespace vemrak
