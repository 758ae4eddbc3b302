#pragma once

#include "input/export_request.h"

namespace vemrak {

// Renders pages of a PDF document at PdfDpi into a TIFF file; an empty range is refused. Returns 0, or -1 with the
// cause in `lastError`; the pages before one that fails are kept, also those before the end of a range that runs past
// the source's last page (VEMRAK_ERROR_PDF_PAGE).
int vemrakPdfiumExportPDFtoTIF(BarcodeState& state, const ExportRequest& request);

}  // namespace vemrak
