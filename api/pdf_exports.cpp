// The exports that hand out PDF pages, and those that copy pages from file to file.
#include "api/pdf_routes.h"
#include "api/session.h"
#include "engine/scoped_value.h"
#include "input/bitmap_copy.h"
#include "input/debenu/debenu_bitmap.h"
#include "input/pdf/pdfium_page.h"
#include "input/split/page_export.h"

namespace vemrak {
namespace {

std::optional<OwnedBitmap> load_through_pdfium(BarcodeState& state, const char* path, int page) {
    const ScopedValue errorOfTheLastScan(state.lastError, 0);
    PdfPageRequest request = page_for_scanning(state, page - 1);
    request.order = RowOrder::kTopDown;
    return pdfiumLoadPageFromFile(state, {.path = path}, request);
}

// Runs `load` with the Debenu back-end, and leaves in the session what that has to tell.
template <typename Load>
auto with_debenu(BarcodeInstance& session, Load load) {
    DebenuSession debenu = debenu_view_of(session, *session.engine);
    auto page = load(debenu);
    session.pdfPageInfo = debenu.pageInfo;
    session.lastError = page ? 0 : debenu.error;
    session.lastWinError = 0;
    return page;
}

std::optional<OwnedBitmap> load_bitmap(BarcodeInstance& session, const char* path, int page) {
    if (!path) return std::nullopt;
    if (session.cached.UsePdfiumDirect) return load_through_pdfium(*session.engine, path, page);
    return with_debenu(session, [&](DebenuSession& debenu) { return debenuGetPageBitmap(debenu, {path}, page); });
}

VemrakBitmapHandle handle_through_pdfium(BarcodeState& state, const char* path, int page, int& pageCount) {
    const ScopedValue errorOfTheLastScan(state.lastError, 0);
    pageCount = pdfiumPageCount(state, {path});
    const std::optional<OwnedBitmap> image = pageCount > 0 ? load_through_pdfium(state, path, page) : std::nullopt;
    return image ? platform::create_bitmap(public_record(image->bitmap)).release() : nullptr;
}

VemrakBitmapHandle handle_through_debenu(BarcodeInstance& session, const char* path, int page, int& pageCount) {
    std::optional<DebenuPageHandle> loaded = with_debenu(session, [&](DebenuSession& debenu) {
        pageCount = debenuGetPageCount(debenu, {path});
        return pageCount > 0 ? debenu_page_handle(debenu, {path}, page) : std::nullopt;
    });
    if (!loaded) return nullptr;
    if (loaded->resolution) session.cached.BitmapResolution = *loaded->resolution;
    if (loaded->setBitIsBlack) session.cached.Photometric = 0;
    return loaded->handle.release();
}

}  // namespace
}  // namespace vemrak

using namespace vemrak;

VemrakBitmap* mtLoadPDFImage(VemrakSession session, const char* path, int16_t page, void*, void*) {
    return guarded<VemrakBitmap*>(nullptr, [&] { return release_to_caller(load_bitmap(*session, path, page)); });
}

VemrakBitmap* vkLoadPDFImage(const char* path, int16_t page, void* unused1, void* unused2) {
    return mtLoadPDFImage(default_session(), path, page, unused1, unused2);
}

VemrakBitmapHandle mtLoadPDFImageH(VemrakSession session, const char* path, int16_t page, int* pageCount, void*) {
    int unwanted = 0;
    int& count = pageCount ? *pageCount : unwanted;
    if (!path) return nullptr;
    return guarded<VemrakBitmapHandle>(nullptr, [&] {
        return session->cached.UsePdfiumDirect ? handle_through_pdfium(*session->engine, path, page, count)
                                               : handle_through_debenu(*session, path, page, count);
    });
}

VemrakBitmapHandle vkLoadPDFImageH(const char* path, int16_t page, int* pageCount, void* unused) {
    return mtLoadPDFImageH(default_session(), path, page, pageCount, unused);
}

void GetPdfInfo(VemrakSession session, int* imageCount, int* textLength, int* fullPageImage) {
    constexpr PdfPageInfo kOfPdfium = {.imageCount = 1, .textLength = 0, .fullPageImage = 1};
    if (!session) session = default_session();
    const PdfPageInfo info = session->cached.UsePdfiumDirect ? kOfPdfium : session->pdfPageInfo;
    if (imageCount) *imageCount = info.imageCount;
    if (textLength) *textLength = info.textLength;
    if (fullPageImage) *fullPageImage = info.fullPageImage;
}

int quilmarthFilerHelperA(void*, void*, void*, void*, void*, void*) {
    return guarded(-1, [] {
        default_engine_with_utf8_paths();
        return -1;
    });
}

int quilmarthFilerHelperB(const char* source, const char* target) {
    return quilmarthFilerHelperC(source, target, 0, -1, /*append*/ 1);
}

int quilmarthFilerHelperC(const char* source, const char* target, int first, int last, int append) {
    BarcodeInstance& session = *default_session();
    clear_errors(session);
    const int result = guarded(-1, [&] {
        BarcodeState& state = default_engine_with_utf8_paths();
        if (!source || !target) {
            record_error(session, source ? VEMRAK_ERROR_EXPORT_TARGET : VEMRAK_ERROR_EXPORT_SOURCE);
            return -1;
        }
        const ScopedValue errorOfTheLastScan(state.lastError, 0);
        const PageRange pages = {first, last < 0 ? kToTheLastPage : last};
        const int copied = vemrakTIFExportPages(state, {source, target, pages, append != 0});
        if (copied < 0) record_error(session, state.lastError);
        return copied;
    });
    if (result < 0 && session.lastError == 0) record_error(session, VEMRAK_ERROR_OUT_OF_MEMORY);
    return result;
}
