#include "input/pdf/pdfium_page.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

using pdfium::Owned;

constexpr int kPointsPerInch = 72;
constexpr pdfium::ULong kWhite = 0xFFFFFFFF;
constexpr int kRenderFlags = pdfium::kDrawAnnotations | pdfium::kNoImageSmoothing;
constexpr int kExtractedColourSpaces[] = {pdfium::kDeviceGray, pdfium::kDeviceRgb, pdfium::kIccBased,
                                          pdfium::kSeparation};

// A bitmap of PDFium's. Its pixels can be read without the lock.
struct Picture {
    Owned<pdfium::Bitmap> handle;
    BarcodeBitmap rows;  // top row first
};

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

// Takes over `bitmap`. Nothing for a null one or an unknown format.
std::optional<Picture> describe(const PdfiumLock& lock, pdfium::Bitmap* bitmap) {
    if (!bitmap) return std::nullopt;
    Picture picture{.handle = Owned<pdfium::Bitmap>(bitmap),
                    .rows = {.width = lock->FPDFBitmap_GetWidth(bitmap),
                             .height = lock->FPDFBitmap_GetHeight(bitmap),
                             .widthBytes = lock->FPDFBitmap_GetStride(bitmap),
                             .bitsPixel = bits_per_pixel(lock->FPDFBitmap_GetFormat(bitmap)),
                             .bits = lock->FPDFBitmap_GetBuffer(bitmap)}};
    if (picture.rows.bitsPixel == 0 || !picture.rows.bits) return std::nullopt;
    return picture;
}

std::optional<Picture> extract_only_image(const PdfiumLock& lock, pdfium::Page* page) {
    if (lock->FPDFPage_CountObjects(page) != 1) return std::nullopt;
    pdfium::PageObject* object = lock->FPDFPage_GetObject(page, 0);
    pdfium::ImageMetadata image{};
    if (lock->FPDFPageObj_GetType(object) != pdfium::kImageObject) return std::nullopt;
    if (!lock->FPDFImageObj_GetImageMetadata(object, page, &image)) return std::nullopt;
    if (std::ranges::count(kExtractedColourSpaces, image.colourSpace) == 0) return std::nullopt;
    std::optional<Picture> picture = describe(lock, lock->FPDFImageObj_GetBitmap(object));
    // A spot colour that comes in colour has been turned into the picture it prints. In grey it may be that picture or,
    // from older PDFium builds, the amount of ink, which is its negative.
    if (picture && image.colourSpace == pdfium::kSeparation && picture->rows.bitsPixel == 8) return std::nullopt;
    return picture;
}

// 0 for a side that no bitmap can have.
int side_in_pixels(float points, int resolution) {
    const float scaled = points * static_cast<float>(resolution);
    const bool possible = scaled > 0 && scaled < static_cast<float>(std::numeric_limits<int>::max());
    return possible ? static_cast<int>(scaled) / kPointsPerInch : 0;
}

void draw_form_fields(const PdfiumLock& lock, pdfium::Document* document, pdfium::Page* page, const Picture& picture) {
    pdfium::FormFillInfo callbacks;
    const Owned<pdfium::Form> form(lock->FPDFDOC_InitFormFillEnvironment(document, &callbacks));
    if (!form) return;
    lock->FPDF_FFLDraw(form.get(), picture.handle.get(), page, 0, 0, picture.rows.width, picture.rows.height,
                       /*rotation*/ 0, kRenderFlags);
}

std::optional<Picture> pdfiumRenderPage(BarcodeState& state, const PdfiumLock& lock, pdfium::Document* document,
                                        pdfium::Page* page, int resolution) {
    const int width = side_in_pixels(lock->FPDF_GetPageWidthF(page), resolution);
    const int height = side_in_pixels(lock->FPDF_GetPageHeightF(page), resolution);
    VK_TRACE(state, "width = %d, height = %d\n", width, height);
    std::optional<Picture> picture = describe(lock, lock->FPDFBitmap_Create(width, height, /*alpha*/ 0));
    if (!picture) {
        VK_TRACE(state, "FPDFBitmap_Create failed\n");
        state.lastError = VEMRAK_ERROR_PDF_BITMAP;
        return std::nullopt;
    }
    lock->FPDFBitmap_FillRect(picture->handle.get(), 0, 0, width, height, kWhite);
    lock->FPDF_RenderPageBitmap(picture->handle.get(), page, 0, 0, width, height, /*rotation*/ 0, kRenderFlags);
    draw_form_fields(lock, document, page, *picture);
    return picture;
}

std::optional<Picture> picture_of_page(BarcodeState& state, pdfium::Document* document, const PdfPageRequest& request) {
    const PdfiumLock lock;
    const Owned<pdfium::Page> page(lock->FPDF_LoadPage(document, request.page));
    if (!page) {
        VK_TRACE(state, "FPDF_LoadPage failed\n");
        state.lastError = VEMRAK_ERROR_PDF_PAGE;
        return std::nullopt;
    }
    if (request.imageOnly) {
        if (std::optional<Picture> image = extract_only_image(lock, page.get())) return image;
    }
    return pdfiumRenderPage(state, lock, document, page.get(), request.resolution);
}

std::optional<OwnedBitmap> pdfiumConvertBitmap(BarcodeState& state, const Picture& picture, bool bottomUp) {
    const BarcodeBitmap& from = picture.rows;
    std::optional<OwnedBitmap> copy = try_new_bitmap(from.width, from.height, from.bitsPixel, Fill::kNone);
    if (!copy) {
        VK_TRACE(state, "Failed to allocate memory for bitmap bits\n");
        state.lastError = VEMRAK_ERROR_OUT_OF_MEMORY;
        return std::nullopt;
    }
    VK_TRACE(state, "%s", bottomUp ? "Copying bitmap bits inverted\n" : "Copying bitmap bits using memcpy\n");
    const auto rowBytes = static_cast<size_t>(packed_row_bytes(from.width, from.bitsPixel));
    for (int y = 0; y < from.height; ++y) {
        uint8_t* row = bottomUp ? image_row(copy->bitmap, y) : memory_row(copy->bitmap, y);
        std::memcpy(row, memory_row(from, y), rowBytes);
    }
    return copy;
}

}  // namespace

PdfPageRequest page_for_scanning(const BarcodeState& state, int page) {
    return {.page = page, .resolution = state.engine.PdfDpi, .imageOnly = state.engine.PdfImageOnly != 0};
}

std::optional<OwnedBitmap> pdfiumLoadPageFromDoc(BarcodeState& state, pdfium::Document* document,
                                                 const PdfPageRequest& request) {
    const std::optional<Picture> picture = picture_of_page(state, document, request);
    return picture ? pdfiumConvertBitmap(state, *picture, request.bottomUp) : std::nullopt;
}

std::optional<OwnedBitmap> pdfiumLoadPageFromFile(BarcodeState& state, const PdfSource& source,
                                                  const PdfPageRequest& request) {
    const PdfDocument document = pdfiumOpenDoc(state, source);
    return document ? pdfiumLoadPageFromDoc(state, document.get(), request) : std::nullopt;
}

}  // namespace vemrak
