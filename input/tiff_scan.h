// Scans of all the pages of a TIFF document. Each returns the number of barcodes or an EngineError.
#pragma once

#include "input/files.h"

namespace vemrak {

int vemrakScanBarcodeFromFileTif(BarcodeState& state, const char* path);
int vemrakScanBarcodeFromPtrTif(BarcodeState& state, Bytes bytes);

// Closes the descriptor, unless it holds no TIFF. Its pages cannot be shared among threads.
int vemrakScanBarcodeFromFdTif(BarcodeState& state, int descriptor);

}  // namespace vemrak
