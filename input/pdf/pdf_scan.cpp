#include "input/pdf/pdf_scan.h"

#include <algorithm>
#include <memory>

#include "engine/state.h"
#include "input/page_loop.h"
#include "input/pdf/pdfium_page.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

// PDFium keeps all that it has read of a document until that is closed, a scanned page's image included. Opening it
// anew now and then bounds the memory, and costs little beside so many pages.
constexpr int kPagesPerOpening = 64;

// The document as all threads of a scan share it. PDFium works for one of them at a time in any case.
struct SharedDocument {
    const PdfSource& source;
    std::shared_ptr<pdfium::Document> current;  // these two are guarded by the PdfiumLock
    int pagesRead = 0;
};

// Null on failure. A thread that still reads from the last opening keeps that alive.
std::shared_ptr<pdfium::Document> document_for_next_page(BarcodeState& state, SharedDocument& shared) {
    const PdfiumLock lock;
    if (++shared.pagesRead % kPagesPerOpening == 0) {
        PdfDocument reopened = pdfiumOpenDoc(state, shared.source);
        if (!reopened) return nullptr;
        shared.current = std::move(reopened);
    }
    return shared.current;
}

PageReader pdf_reader(BarcodeState& state, SharedDocument& shared) {
    return [&, canvas = std::make_shared<PdfCanvas>()](int32_t index) -> std::optional<LoadedPage> {
        const std::shared_ptr<pdfium::Document> document = document_for_next_page(state, shared);
        if (!document) return std::nullopt;
        const auto page = pdfiumLoadPageFromDoc(state, document.get(), page_for_scanning(state, index), *canvas);
        if (!page) return std::nullopt;
        return LoadedPage{.image = {.bitmap = *page}, .resolution = static_cast<float>(state.engine.PdfDpi)};
    };
}

int fail_with_code(BarcodeState& state, int32_t error) {
    state.lastError = error;
    return kGeneralFailure;
}

}  // namespace

int vemrakScanBarcodeFromPDF(BarcodeState& state, const PdfSource& source) {
    VK_TRACE(state, "vemrakScanBarcodeFromPDF start\n");
    flush_trace(state.trace);
    if (const int32_t error = pdfium_load_error()) return fail_with_code(state, error);
    SharedDocument shared{.source = source, .current = pdfiumOpenDoc(state, source)};
    if (!shared.current) return kGeneralFailure;

    const int pageCount = PdfiumLock()->FPDF_GetPageCount(shared.current.get());
    if (std::ranges::all_of(state.blocks, [&](const BarcodeSettings& block) { return block.PageNo > pageCount; })) {
        VK_TRACE(state, "FPDF_LoadPage failed\n");
        return fail_with_code(state, VEMRAK_ERROR_PDF_PAGE);
    }
    const auto open = [&](BarcodeState& own) { return pdf_reader(own, shared); };
    const int count = scan_document(state, {.pageCount = pageCount, .open = open});
    VK_TRACE(state, "Exit vemrakScanBarcodeFromPDF success = %d\n", count >= 0);
    return count;
}

}  // namespace vemrak
