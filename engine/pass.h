#pragma once

#include "engine/state.h"

namespace vemrak {

// Walks the lines of the bitmap under scan in one orientation, in the directions that ScanDirection allows.
void VKScanBarCodeFromBitmap(BarcodeState& state, PassKind kind);

// Whether the page has given all that is wanted of it, counting the other direction thread's finds, or the scan is
// over.
bool _vk_should_stop(BarcodeState& state);

}  // namespace vemrak
