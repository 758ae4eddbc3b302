#pragma once

#include "input/export_request.h"

namespace vemrak {

// Renders pages of a PDF document at PdfDpi into a TIFF file. The range is cut to the pages that the source has, and
// an empty one is refused. Returns 0, or -1 with the cause in `lastError`; the pages before one that fails are kept.
int vemrakPdfiumExportPDFtoTIF(BarcodeState& state, const ExportRequest& request);

}  // namespace vemrak
