// PDFium as the process shares it: loaded once, initialised while any document is open, and used by one thread at a
// time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/trace.h"
#include "input/pdf/pdf_source.h"
#include "input/pdf/pdfium_functions.h"

namespace vemrak {

struct BarcodeState;

// Runs when this library is loaded. Relative places of PDFium are taken from the folder that is current now, never
// from one that the host or a batch job enters later.
void pdfiumStartup();

// Why PDFium could not be loaded, or 0. It is tried only once, so this stays.
int32_t pdfium_load_error();

// The only way to PDFium's functions; it keeps other threads out while it lives, and may be nested. The functions may
// be called only while a PdfDocument is open.
class PdfiumLock {
public:
    PdfiumLock();
    const pdfium::Functions* operator->() const;

private:
    std::lock_guard<std::recursive_mutex> guard_;
};

namespace pdfium {

struct Closer {
    void operator()(Document* document) const { PdfiumLock()->FPDF_CloseDocument(document); }
    void operator()(Page* page) const { PdfiumLock()->FPDF_ClosePage(page); }
    void operator()(Bitmap* bitmap) const { PdfiumLock()->FPDFBitmap_Destroy(bitmap); }
    void operator()(Form* form) const { PdfiumLock()->FPDFDOC_ExitFormFillEnvironment(form); }
};

// Must be gone before the PdfDocument under which it was made.
template <typename Handle>
using Owned = std::unique_ptr<Handle, Closer>;

}  // namespace pdfium

// Closes the document, and shuts PDFium down when it was the last one.
void pdfiumCloseDoc(const Trace& trace, pdfium::Document* document);

struct PdfDocumentCloser {
    Trace trace;
    void operator()(pdfium::Document* document) const { pdfiumCloseDoc(trace, document); }
};
using PdfDocument = std::unique_ptr<pdfium::Document, PdfDocumentCloser>;

// Opens a document with PdfPassword; an empty source makes a new one. Null, with the cause in `lastError`, on failure.
// An open document holds no lock, and any thread may use or close it.
PdfDocument pdfiumOpenDoc(BarcodeState& state, const PdfSource& source);

// -1 when the document cannot be opened.
int pdfiumPageCount(BarcodeState& state, const PdfSource& source);

}  // namespace vemrak
