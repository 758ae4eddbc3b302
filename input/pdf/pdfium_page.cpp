/*
 * Turns one PDF page into a bitmap, either by taking out the single image it consists of or by
 * rendering it on a white canvas. pdfiumLoadPageFromDoc has fill_canvas choose between the two,
 * then reverses the rows if the bottom one is wanted first. The result only points into the
 * PdfCanvas, which the caller passes in again for the next page so that its memory can be reused.
 * pdfiumLoadPageFromFile has no canvas that outlives the call, so it returns a copy.
 */
#include "input/pdf/pdfium_page.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

using pdfium::Owned;

// PDF measures pages in points, of which an inch has 72.
constexpr int kPointsPerInch = 72;
constexpr pdfium::ULong kWhite = 0xFFFFFFFF;
constexpr int kRenderFlags = pdfium::kDrawAnnotations | pdfium::kNoImageSmoothing;
// An image in any other colour space is left to rendering, which converts its colours.
constexpr int kExtractedColourSpaces[] = {pdfium::kDeviceGray, pdfium::kDeviceRgb, pdfium::kIccBased,
                                          pdfium::kSeparation};

uint16_t bits_per_pixel(int format) {
    switch (format) {
        case pdfium::kGrey:
            return 8;
        case pdfium::kBgr:
            return 24;
        case pdfium::kBgrx:
        case pdfium::kBgra:
            return 32;
        default:
            return 0;
    }
}

// The top row comes first. An unknown format has 0 bits a pixel.
BarcodeBitmap rows_of(const PdfiumLock& lock, pdfium::Bitmap* bitmap) {
    // `bits` points into PDFium's buffer and is valid only as long as the bitmap. Rows can be
    // padded, so the stride must be used to get from one to the next: 10 pixels of 24 bits fill 30
    // bytes, but a row may take 32.
    return {.width = lock->FPDFBitmap_GetWidth(bitmap),
            .height = lock->FPDFBitmap_GetHeight(bitmap),
            .widthBytes = lock->FPDFBitmap_GetStride(bitmap),
            .bitsPixel = bits_per_pixel(lock->FPDFBitmap_GetFormat(bitmap)),
            .bits = lock->FPDFBitmap_GetBuffer(bitmap)};
}

// Null for a page that has to be rendered.
PdfCanvas extract_only_image(const PdfiumLock& lock, pdfium::Page* page) {
    // An empty page, or one with as little as a line of text beside the image, is rendered, or
    // that content would be lost.
    if (lock->FPDFPage_CountObjects(page) != 1) return nullptr;
    pdfium::PageObject* object = lock->FPDFPage_GetObject(page, 0);
    pdfium::ImageMetadata metadata{};
    if (lock->FPDFPageObj_GetType(object) != pdfium::kImageObject) return nullptr;
    if (!lock->FPDFImageObj_GetImageMetadata(object, page, &metadata)) return nullptr;
    if (std::ranges::count(kExtractedColourSpaces, metadata.colourSpace) == 0) return nullptr;

    // Owned from here on, so the returns below release it.
    PdfCanvas image(lock->FPDFImageObj_GetBitmap(object));
    const BarcodeBitmap rows = image ? rows_of(lock, image.get()) : BarcodeBitmap();
    if (!rows.bits || rows.bitsPixel == 0) return nullptr;
    // A spot colour that comes in colour has been turned into the picture it prints. In grey it may be that picture or,
    // from older PDFium builds, the amount of ink, which is its negative.
    if (metadata.colourSpace == pdfium::kSeparation && rows.bitsPixel == 8) return nullptr;
    return image;
}

// 0 for a side that no bitmap can have.
int side_in_pixels(float points, int resolution) {
    // For an A4 width of 595.28 points at 300 dpi this is 178584, and 178584 / 72 gives 2480
    // pixels; the fraction is dropped.
    const float scaled = points * static_cast<float>(resolution);
    // Tested before the conversion, because turning a float that is out of range into an int is
    // undefined. The largest int rounds up to 2147483648 as a float, so the comparison must be "<"
    // and not "<=". NaN fails both tests.
    const bool possible = scaled > 0 && scaled < static_cast<float>(std::numeric_limits<int>::max());
    return possible ? static_cast<int>(scaled) / kPointsPerInch : 0;
}

// Keeps the old bitmap only if its format and both sides match; an image extracted for an earlier
// page may have left one of another kind here.
bool prepare_canvas(const PdfiumLock& lock, PdfCanvas& canvas, int width, int height) {
    const bool fits = canvas && lock->FPDFBitmap_GetFormat(canvas.get()) == pdfium::kBgrx &&
                      lock->FPDFBitmap_GetWidth(canvas.get()) == width &&
                      lock->FPDFBitmap_GetHeight(canvas.get()) == height;
    if (!fits) {
        // Releases the old pixels first. The next line alone would create the new bitmap while the
        // old one still existed, and need memory for both.
        canvas.reset();
        canvas.reset(lock->FPDFBitmap_Create(width, height, /*alpha*/ 0));
    }
    // A page paints only its own content, so without this the previous page would show through a
    // reused canvas.
    if (canvas) lock->FPDFBitmap_FillRect(canvas.get(), 0, 0, width, height, kWhite);
    return canvas != nullptr;
}

bool pdfiumRenderPage(BarcodeState& state, pdfium::Document* document, pdfium::Page* page, int resolution,
                      PdfCanvas& canvas) {
    // fill_canvas already holds the lock; taking it again works because the mutex is recursive.
    const PdfiumLock lock;
    const int width = side_in_pixels(lock->FPDF_GetPageWidthF(page), resolution);
    const int height = side_in_pixels(lock->FPDF_GetPageHeightF(page), resolution);
    VK_TRACE(state, "width = %d, height = %d\n", width, height);
    if (!prepare_canvas(lock, canvas, width, height)) {
        VK_TRACE(state, "FPDFBitmap_Create failed\n");
        state.lastError = VEMRAK_ERROR_PDF_BITMAP;
        return false;
    }
    lock->FPDF_RenderPageBitmap(canvas.get(), page, 0, 0, width, height, /*rotation*/ 0, kRenderFlags);

    // Form fields are drawn only through a form environment.
    pdfium::FormFillInfo callbacks;
    // Declared after `callbacks`, so it is destroyed first, while PDFium can still reach them.
    // Null is no failure: the page then stays as rendered above.
    const Owned<pdfium::Form> form(lock->FPDFDOC_InitFormFillEnvironment(document, &callbacks));
    if (form) lock->FPDF_FFLDraw(form.get(), canvas.get(), page, 0, 0, width, height, /*rotation*/ 0, kRenderFlags);
    return true;
}

std::optional<BarcodeBitmap> fill_canvas(BarcodeState& state, pdfium::Document* document, const PdfPageRequest& request,
                                         PdfCanvas& canvas) {
    const PdfiumLock lock;
    const Owned<pdfium::Page> page(lock->FPDF_LoadPage(document, request.page));
    if (!page) {
        VK_TRACE(state, "FPDF_LoadPage failed\n");
        state.lastError = VEMRAK_ERROR_PDF_PAGE;
        return std::nullopt;
    }
    if (PdfCanvas image = request.imageOnly ? extract_only_image(lock, page.get()) : nullptr) {
        // Frees the bitmap that the canvas held. The next rendering can reuse the image's bitmap
        // only if it happens to match.
        canvas = std::move(image);
    } else if (!pdfiumRenderPage(state, document, page.get(), request.resolution, canvas)) {
        return std::nullopt;
    }
    // The page is closed on return, but the pixels belong to the canvas and stay.
    return rows_of(lock, canvas.get());
}

void reverse_rows(const BarcodeBitmap& bitmap) {
    // Swaps row y from the top with row y from the bottom, up to the middle. With 5 rows, 0 and 4
    // change places, then 1 and 3, and row 2 stays. Going through all rows would swap each pair
    // back.
    for (int y = 0; y < bitmap.height / 2; ++y) {
        std::swap_ranges(memory_row(bitmap, y), memory_row(bitmap, y + 1), image_row(bitmap, y));
    }
}

std::optional<OwnedBitmap> pdfiumConvertBitmap(BarcodeState& state, const BarcodeBitmap& page) {
    try {
        return copy_bitmap(page);
    } catch (const std::bad_alloc&) {
        VK_TRACE(state, "Failed to allocate memory for bitmap bits\n");
        state.lastError = VEMRAK_ERROR_OUT_OF_MEMORY;
        return std::nullopt;
    }
}

}  // namespace

PdfPageRequest page_for_scanning(const BarcodeState& state, int page) {
    // `order` is not set, so it keeps its default, bottom row first.
    return {.page = page, .resolution = state.engine.PdfDpi, .imageOnly = state.engine.PdfImageOnly != 0};
}

std::optional<BarcodeBitmap> pdfiumLoadPageFromDoc(BarcodeState& state, pdfium::Document* document,
                                                   const PdfPageRequest& request, PdfCanvas& canvas) {
    const std::optional<BarcodeBitmap> page = fill_canvas(state, document, request, canvas);
    if (!page) return std::nullopt;
    const bool bottomUp = request.order == RowOrder::kBottomUp;
    VK_TRACE(state, "%s", bottomUp ? "Copying bitmap bits inverted\n" : "Copying bitmap bits using memcpy\n");
    // PDFium puts the top row first. The rows change places inside the canvas itself, and neither
    // order makes a copy.
    if (bottomUp) reverse_rows(*page);
    return page;
}

std::optional<OwnedBitmap> pdfiumLoadPageFromFile(BarcodeState& state, const PdfSource& source,
                                                  const PdfPageRequest& request) {
    const PdfDocument document = pdfiumOpenDoc(state, source);
    if (!document) return std::nullopt;
    // Declared after the document, so it is destroyed before it: releasing a bitmap needs PDFium
    // to be still initialised.
    PdfCanvas canvas;
    const std::optional<BarcodeBitmap> page = pdfiumLoadPageFromDoc(state, document.get(), request, canvas);
    return page ? pdfiumConvertBitmap(state, *page) : std::nullopt;
}

}  // namespace vemrak
