/*
 * Scans a PDF either through the engine's own reader or page by page through the Debenu library.
 * On the Debenu route, scan_through_debenu counts the pages first and then hands the engine two
 * callbacks, one that renders a page and one that exports pages. Each callback builds its own
 * DebenuSession from the barcode state it is called with. Both share one context on the stack of
 * scan_through_debenu, so they must not be called after VKReadBarCodeFromCallBack has returned.
 */
#include "api/pdf_routes.h"

#include "api/scan_routes.h"
#include "engine/scoped_value.h"
#include "input/debenu/debenu_bitmap.h"
#include "input/debenu/debenu_split.h"
#include "input/entries.h"

namespace vemrak {
namespace {

// The pages of the Debenu library have their set bits white.
constexpr uint16_t kDebenuPhotometric = 1;

// What the callbacks of one scan share.
struct DebenuPageContext {
    BarcodeInstance& session;
    const PdfSource& source;
    std::mutex pageInfoLock;
};

std::optional<LoadedPage> vkLoadPDF_CallBack(DebenuPageContext& context, BarcodeState& state, int32_t page) {
    DebenuSession debenu = debenu_view_of(context.session, state);
    std::unique_lock lock(debenu.libraryMutex, std::defer_lock);
    // Under any other locking value the mutex is left alone here; debenuGetPageBitmap gets both
    // the mutex and the mode through the view.
    if (debenu.locking == kLockWholePage) lock.lock();
    std::optional<OwnedBitmap> image = debenuGetPageBitmap(debenu, context.source, page);

    // The session is shared by the callbacks, so its page info and error are written under this
    // lock. Where the library mutex is held too, it was taken first; keep that order. pdfPageInfo
    // ends up describing the page that finished last, which need not be the last page of the
    // document.
    const std::lock_guard guard(context.pageInfoLock);
    context.session.pdfPageInfo = debenu.pageInfo;
    if (image) return LoadedPage{std::move(*image), static_cast<float>(debenu.dpi), kDebenuPhotometric};
    if (debenu.error != 0) record_error(context.session, debenu.error);
    return std::nullopt;
}

int mtPdfPageCallback(DebenuPageContext& context, BarcodeState& state, const ExportRequest& request) {
    DebenuSession debenu = debenu_view_of(context.session, state);
    if (debenuSplitPDFLongPath(debenu, context.source, request.target, request.pages)) return 0;
    // The error goes into the caller's own state, not the shared session, so pageInfoLock isn't
    // needed here.
    state.lastError = debenu.error;
    return -1;
}

int16_t scan_through_debenu(BarcodeInstance& session, const PdfSource& source) {
    BarcodeState& state = *session.engine;
    session.lastError = 0;
    session.lastWinError = 0;
    DebenuSession debenu = debenu_view_of(session, state);
    const int pageCount = debenuGetPageCount(debenu, source);
    // A count of zero is a failure as much as a negative one, and no callback has run yet.
    if (pageCount <= 0) {
        session.lastError = debenu.error;
        return store_count(session, kGeneralFailure);
    }

    DebenuPageContext context{.session = session, .source = source};
    const PageCallbacks callbacks = {
        .getPageFunc = [&](BarcodeState& own, int32_t page) { return vkLoadPDF_CallBack(context, own, page); },
        .splitFunc = [&](BarcodeState& own,
                         const ExportRequest& pages) { return mtPdfPageCallback(context, own, pages); },
    };
    const ScopedValue rendered(state.engine.PdfRenderedImage, 1);
    // The back-end may clear this for the rest of the document, but not for the next one.
    const ScopedValue imageOnly(state.engine.PdfImageOnly, state.engine.PdfImageOnly);
    const char* name = source.path ? source.path : "memory";
    return finish_route(session, VKReadBarCodeFromCallBack(state, name, callbacks, pageCount));
}

}  // namespace

DebenuSession debenu_view_of(BarcodeInstance& session, BarcodeState& state) {
    return {.state = state,
            .libraryMutex = library().mutex,
            .dpi = session.cached.PdfDpi,
            .bitsPerPixel = session.cached.PdfBpp,
            .locking = session.cached.PdfLocking,
            .maxMegabytes = session.cached.PdfMaxMem,
            .password = session.cached.PdfPassword};
}

int16_t mtScanPdfFile(BarcodeInstance& session, const PdfSource& source) {
    BarcodeState& state = *session.engine;
    // The raster option counts only for a source with a path. Bytes in memory avoid Debenu only
    // when UsePdfiumDirect is set.
    const bool pdfiumTakesIt = source.path && (state.engine.PdfImageRasterOptions & kFilesThroughPdfium);
    if (!session.cached.UsePdfiumDirect && !pdfiumTakesIt) return scan_through_debenu(session, source);
    return finish_route(session, source.path ? VKReadBarCode(state, source.path, FileKind::kPdf)
                                             : VKReadBarCodeFromMemory(state, source.bytes));
}

}  // namespace vemrak
