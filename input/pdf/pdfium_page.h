// Pages of PDF documents as bitmaps. Pages count from 0. A failure gives nothing and leaves its cause in `lastError`.
#pragma once

#include <optional>

#include "engine/bitmap.h"
#include "input/loaded_page.h"
#include "input/pdf/pdfium_library.h"

namespace vemrak {

struct PdfPageRequest {
    int page = 0;
    int resolution = 0;      // dots per inch of a rendering
    bool imageOnly = false;  // a page that is nothing but one image gives that image, at its own size
    RowOrder order = RowOrder::kBottomUp;
};

// The page as PdfDpi and PdfImageOnly ask for it.
PdfPageRequest page_for_scanning(const BarcodeState& state, int page);

// Holds the pixels of one page after another. A rendered A4 page has 35 MB of them, and getting so much fresh memory
// from the system takes longer than rendering and scanning it.
using PdfCanvas = pdfium::Owned<pdfium::Bitmap>;

// The pixels belong to the canvas, and are the caller's to read or change, without the lock, until its next use. A
// rendering has 32 bits a pixel: blue, green, red and an unused byte. An image has 8, 24 or 32.
std::optional<BarcodeBitmap> pdfiumLoadPageFromDoc(BarcodeState& state, pdfium::Document* document,
                                                   const PdfPageRequest& request, PdfCanvas& canvas);

// Opens the document for this one page, and gives a copy of it.
std::optional<OwnedBitmap> pdfiumLoadPageFromFile(BarcodeState& state, const PdfSource& source,
                                                  const PdfPageRequest& request);

}  // namespace vemrak
