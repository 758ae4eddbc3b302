/*
 * Exports a page range by the route that the two names select: a name ending in "pdf" counts as
 * PDF, any other as TIFF. The target is first compared with the source, then one of four routes
 * runs, two of them in the PDF code. The two routes here open the source at the range's first
 * page, then the target, and share one loop that steps through the source's directories while a
 * callback handles the current one. A failed page does not end the loop, but it makes the whole
 * export return -1.
 */
#include "input/split/page_export.h"

#include <tiffio.h>

#include <algorithm>
#include <new>

#include "engine/helpers.h"
#include "engine/progress.h"
#include "input/pdf/pdf_to_tiff.h"
#include "input/pdf/pdf_writer.h"
#include "input/split/name_template.h"
#include "input/split/tiff_copier.h"
#include "input/tiff_loader.h"
#include "input/tiff_open.h"
#include "input/tiff_target.h"
#include "platform/files.h"

namespace vemrak {
namespace {

constexpr std::string_view kExtensions[] = {".pdf", ".tif", ".tiff"};

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole target is
// compared. "out/.tif" is refused because nothing stands before the extension; "out/a.tif" passes.
bool is_refused_name(std::string_view target) {
    const std::string_view fileName = target.substr(target.find_last_of("/\\") + 1);
    const auto is_file_name = [&](std::string_view extension) { return vemrakStricmp(fileName, extension) == 0; };
    return target.size() > kMaxTargetLength || std::ranges::any_of(kExtensions, is_file_name);
}

// The source, standing at the first page of the range. Null on failure.
TiffFile open_at_first_page(BarcodeState& state, const ExportRequest& request) {
    // Pages count from 0. The test of `last` against 0 is needed beside the other one: {-5, -2} is
    // in order, yet holds no page. A negative `first` with a valid `last` is accepted and read as
    // page 0.
    const auto [first, last] = request.pages;
    if (last < 0 || last < first) {
        export_failure(state, VEMRAK_ERROR_EXPORT_LAST_PAGE, "Error, empty page range\n");
        return nullptr;
    }
    TiffFile source = vemrakTIFFOpen(state, request.source, "r");
    if (!source) {
        export_failure(state, VEMRAK_ERROR_EXPORT_SOURCE, "Open input document failed\n");
    } else if (first > 0 && !TIFFSetDirectory(source.get(), static_cast<tdir_t>(first))) {
        export_failure(state, VEMRAK_ERROR_EXPORT_FIRST_PAGE, "Error, start is past the last page\n");
        source.reset();
    }
    return source;
}

// Calls export_page for each page of the range, even after one has failed. False unless every page was exported.
template <typename ExportPage>
bool for_each_page(BarcodeState& state, TIFF* source, PageRange pages, ExportPage export_page) {
    bool complete = true;
    // Starts at 0 for a negative `first`, to agree with the directory at which the source was
    // opened. An abort request ends the loop and is reported as an incomplete range.
    for (int32_t page = std::max(pages.first, 0); !state.progress->abortRequested; ++page) {
        // Unlike &&, this calls export_page even when `complete` is already false.
        complete &= export_page();
        // Must come before the next directory is read, since reading past the last one would count
        // as a failure. Pages {2, 9} of a five-page file export 2, 3 and 4 and end here.
        if (page == pages.last || TIFFLastDirectory(source)) return complete;
        if (!TIFFReadDirectory(source)) break;
    }
    export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Error, the range was not copied to its end\n");
    return false;
}

int export_tiff_to_tiff(BarcodeState& state, const ExportRequest& request) {
    if (is_refused_name(request.target)) return export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "Error, bad name\n");
    const TiffFile source = open_at_first_page(state, request);
    if (!source) return -1;
    // Opened after the source, so that a refused range or an unreadable source never gets as far
    // as the target.
    const TiffFile target = open_tiff_target(state, request);
    if (!target) return -1;

    const bool complete = for_each_page(state, source.get(), request.pages, [&] {
        const bool copied = vemrakTifCopyPage(source.get(), target.get());
        const bool written = TIFFWriteDirectory(target.get());
        if (!copied) export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Error, can't copy page\n");
        if (!written) export_failure(state, VEMRAK_ERROR_EXPORT_TIFF, "Error, can't write page\n");
        return copied && written;
    });
    return complete ? 0 : -1;
}

int export_tiff_to_pdf(BarcodeState& state, const ExportRequest& request) {
    VK_TRACE(state, "vemrakTIF2Pdfium: start\n");
    const TiffFile source = open_at_first_page(state, request);
    if (!source) return -1;
    const PdfDocument document = pdfiumExportToPDFStart(state, request);
    if (!document) return -1;

    // A document without pages is not written. With one page of three failing, the other two are
    // still written and the result is -1, because `complete` is tested after the write.
    bool anyAdded = false;
    const bool complete = for_each_page(state, source.get(), request.pages, [&] {
        const std::optional<LoadedPage> page = vemrakLoadTifPage(state, source.get());
        if (!page) export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Error, can't load page\n");
        const bool added = page && pdfiumExportToPDFAddPage(state, document.get(), page->image.bitmap, page->resolution,
                                                            page->photometric) == 0;
        anyAdded |= added;
        return added;
    });
    return anyAdded && pdfiumExportToPDFWrite(state, document.get(), request) == 0 && complete ? 0 : -1;
}

}  // namespace

// No dot is asked for, so "scanpdf" counts too. The size test keeps the subtraction from wrapping
// on shorter names.
bool tifIsPdfName(std::string_view name) {
    return name.size() >= 3 && vemrakStricmp(name.substr(name.size() - 3), "pdf") == 0;
}

int check_target(BarcodeState& state, const ExportRequest& request) {
    const bool utf8 = state.engine.FilePathEncoding != 0;
    const std::optional<platform::FileIdentity> source = platform::file_identity(request.source, utf8);
    // Two empty optionals compare equal, so the source must have an identity before the two are
    // compared.
    const bool same = source && source == platform::file_identity(request.target, utf8);
    return same ? export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "Error, the target is the source\n") : 0;
}

// The handler belongs to the whole function body and turns a failed allocation into an error code.
// Any other exception would end the program, as the function is noexcept.
int vemrakTIFExportPages(BarcodeState& state, const ExportRequest& request) noexcept try {
    VK_TRACE(state, "vemrakTIFExportPages: start\n");
    if (check_target(state, request) < 0) return -1;
    if (tifIsPdfName(request.source)) {
        return (tifIsPdfName(request.target) ? vemrakPdfSplit : vemrakPdfiumExportPDFtoTIF)(state, request);
    }
    return (tifIsPdfName(request.target) ? export_tiff_to_pdf : export_tiff_to_tiff)(state, request);
} catch (const std::bad_alloc&) {
    return export_failure(state, VEMRAK_ERROR_OUT_OF_MEMORY, "malloc failed\n");
}

}  // namespace vemrak
