// Writes PDF documents through PDFium. The functions return 0, or -1 with the cause in `lastError`.
#pragma once

#include "engine/bitmap.h"
#include "input/export_request.h"
#include "input/pdf/pdfium_library.h"

namespace vemrak {

// A new document. When the request appends, it starts with the pages of the target. Null on failure.
PdfDocument pdfiumExportToPDFStart(BarcodeState& state, const ExportRequest& request);

// Adds a page that is filled by `bitmap`, which has 1, 4, 8, 24 or 32 bits a pixel. With a `photometric` other than 0,
// the set bits of a 1-bit image are white.
int pdfiumExportToPDFAddPage(BarcodeState& state, pdfium::Document* document, const BarcodeBitmap& bitmap,
                             float resolution, uint16_t photometric);

// A target that is appended to is replaced only once the new file is whole.
int pdfiumExportToPDFWrite(BarcodeState& state, pdfium::Document* document, const ExportRequest& request);

// From one PDF document to another. A range that runs past the source's last page writes the pages that the source
// has, and then fails with VEMRAK_ERROR_PDF_PAGE.
int vemrakPdfSplit(BarcodeState& state, const ExportRequest& request);

}  // namespace vemrak
