#pragma once

#include "input/pdf/pdf_source.h"

namespace vemrak {

struct BarcodeState;

// Scans the pages of a PDF document through PDFium. Returns the number of barcodes or an EngineError, with the cause
// in `lastError`. A page that fails ends the scan.
int vemrakScanBarcodeFromPDF(BarcodeState& state, const PdfSource& source);

}  // namespace vemrak
