// Pages of PDF documents as bitmaps. Pages count from 0. A failure gives nothing and leaves its cause in `lastError`.
#pragma once

#include <optional>

#include "engine/bitmap.h"
#include "input/pdf/pdfium_library.h"

namespace vemrak {

struct PdfPageRequest {
    int page = 0;
    int resolution = 0;      // dots per inch of a rendering
    bool imageOnly = false;  // a page that is nothing but one image gives that image, at its own size
    bool bottomUp = true;
};

// The page as PdfDpi and PdfImageOnly ask for it.
PdfPageRequest page_for_scanning(const BarcodeState& state, int page);

// A rendering has 32 bits a pixel: blue, green, red and an unused byte. An image has 8, 24 or 32.
std::optional<OwnedBitmap> pdfiumLoadPageFromDoc(BarcodeState& state, pdfium::Document* document,
                                                 const PdfPageRequest& request);

// Opens the document for this one page.
std::optional<OwnedBitmap> pdfiumLoadPageFromFile(BarcodeState& state, const PdfSource& source,
                                                  const PdfPageRequest& request);

}  // namespace vemrak
