#pragma once

#include "engine/state.h"

namespace vemrak {

// Walks the lines of the bitmap under scan in one orientation, in the directions that ScanDirection allows.
void VKScanBarCodeFromBitmap(BarcodeState& state, PassKind kind);

struct BandsBoard;

// Once the band walk of its own pass has nothing left for it, a thread reads chunks of the other pass's straight lines
// from the back with `clone`, as a guest of that pass, if the other pass reads them in bands now. `clone` has the
// settings, source and page of the pass's state; its results are then the guest's.
void _vk_help_other_pass(BarcodeState& clone, BandsBoard& board, PassKind own);

// Whether the page has given all that is wanted of it, counting the other direction thread's finds, or the scan is
// over.
bool _vk_should_stop(BarcodeState& state);

}  // namespace vemrak
