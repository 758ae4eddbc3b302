/*
 * Renders a range of PDF pages one at a time through PDFium and writes each as an LZW-compressed
 * page of a TIFF file. The entry point checks the range as it was asked for; once the source is
 * open, the range is cut to the pages that exist. One canvas is handed to every rendering, so each
 * page is written out before the next is rendered.
 */
#include "input/pdf/pdf_to_tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <utility>

#include "input/pdf/pdfium_page.h"
#include "input/tiff_target.h"

namespace vemrak {
namespace {

// Bytes of a rendered pixel as well as samples in the file, which is what lets a row be converted
// in place.
constexpr int kSamplesPerPixel = 4;

// Has to run before a page's first scanline, because libtiff fixes the layout of the data from
// these tags.
void describe_page(TIFF* tiff, const BarcodeBitmap& page, double resolution) {
    const uint16_t fourthSample = EXTRASAMPLE_UNSPECIFIED;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kSamplesPerPixel);
    // RGB accounts for three samples, so the fourth has to be declared as an extra one.
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &fourthSample);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, static_cast<uint32_t>(page.widthBytes)));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, resolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, resolution);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// The rendering has its top row first. Its pixels are turned into the file's in place.
bool write_page(TIFF* tiff, const BarcodeBitmap& page, double resolution) {
    describe_page(tiff, page, resolution);
    bool written = true;
    for (int y = 0; written && y < page.height; ++y) {
        uint8_t* const row = memory_row(page, y);
        for (uint8_t* pixel = row; pixel < row + page.widthBytes; pixel += kSamplesPerPixel) {
            // The rendering has blue first and PHOTOMETRIC_RGB wants red first: bytes 10, 20, 30
            // become 30, 20, 10.
            std::swap(pixel[0], pixel[2]);
            pixel[3] = 255;  // most viewers take it for the opacity
        }
        written = TIFFWriteScanline(tiff, row, static_cast<uint32_t>(y), 0) >= 0;
    }
    // TIFFWriteDirectory stands first so that it runs even after a failed row, which still makes
    // the result false.
    return TIFFWriteDirectory(tiff) && written;
}

int render_pages(BarcodeState& state, const ExportRequest& request) {
    const PdfDocument source = pdfiumOpenDoc(state, {.path = request.source});
    if (!source) return -1;
    const int pageCount = PdfiumLock()->FPDF_GetPageCount(source.get());
    const PageRange pages = pages_of_source(request.pages, pageCount);
    // The range is empty here if it begins after the last page. Leaving before the target is
    // opened keeps such a request from touching it.
    if (pages.first > pages.last) return export_failure(state, VEMRAK_ERROR_PDF_PAGE, "FPDF_LoadPage failed\n");

    const TiffFile target = open_tiff_target(state, request);
    if (!target) return -1;
    const int resolution = state.engine.PdfDpi;
    PdfCanvas canvas;
    for (int page = pages.first; page <= pages.last; ++page) {
        const std::optional<BarcodeBitmap> rendering = pdfiumLoadPageFromDoc(
            state, source.get(), {.page = page, .resolution = resolution, .order = RowOrder::kTopDown}, canvas);
        if (!rendering) return -1;
        if (!write_page(target.get(), *rendering, resolution)) {
            return export_failure(state, VEMRAK_ERROR_EXPORT_TIFF, "Error, can't write page\n");
        }
    }
    // Told only after the loop, so that the existing pages are in the file: of a 5-page source, a
    // request for 3 to 9 writes 3 and 4, counted from 0, and then returns -1.
    if (runs_past_the_end(request.pages, pageCount)) {
        return export_failure(state, VEMRAK_ERROR_PDF_PAGE, "FPDF_LoadPage failed\n");
    }
    return 0;
}

}  // namespace

int vemrakPdfiumExportPDFtoTIF(BarcodeState& state, const ExportRequest& request) {
    VK_TRACE(state, "vemrakPdfiumExportPDFtoTIF %s to %s, start %d, end %d, append %d\n", request.source,
             request.target, request.pages.first, request.pages.last, request.append);
    if (request.pages.first < 0) return export_failure(state, VEMRAK_ERROR_EXPORT_FIRST_PAGE, "Error, start < 0\n");
    if (request.pages.last < 0) return export_failure(state, VEMRAK_ERROR_EXPORT_LAST_PAGE, "Error, end < 0\n");
    // A TIFF file without a page is no file that any reader opens.
    if (request.pages.last < request.pages.first) {
        return export_failure(state, VEMRAK_ERROR_EXPORT_LAST_PAGE, "Error, end < start\n");
    }
    const int result = render_pages(state, request);
    VK_TRACE(state, "vemrakPdfiumExportPDFtoTIF end, retval = %d\n", result);
    return result;
}

}  // namespace vemrak
