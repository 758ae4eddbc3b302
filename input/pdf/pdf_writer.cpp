/*
 * Builds PDF documents in memory with PDFium, from bitmaps or from the pages of another PDF, and
 * writes them to a file. A bitmap export starts a document, adds a page for each image and then
 * writes it; a split goes through the same take-over and write steps, with an imported page range
 * in place of the images. When a request appends, the target's pages are copied into the new
 * document first, so that they come before the new ones. The target itself is not changed before
 * the write step.
 */
#include "input/pdf/pdf_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <string>

#include "engine/state.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vemrak {
namespace {

namespace fs = std::filesystem;
using pdfium::Document;
using pdfium::Owned;

constexpr double kPointsPerInch = 72;

// Where PDFium saves a document to: a stream, or else memory.
struct Output : pdfium::FileWriter {
    // Chooses the destination: if set, blocks go here and `memory` stays empty. Whoever opened it
    // has to close it.
    std::FILE* stream = nullptr;
    std::string memory;
    // Once set it stays set, so a later block that succeeds cannot hide an earlier loss.
    bool failed = false;
};

// PDFium hands back the writer that save() gave it, so the downcast holds as long as only an
// Output is passed there. An exception must not travel through PDFium's C interface, hence the
// catch and the noexcept. Returning 0 tells PDFium that the block was not written.
int pdfiumWriteBlock(pdfium::FileWriter* writer, const void* data, pdfium::ULong size) noexcept {
    Output& output = static_cast<Output&>(*writer);
    if (output.stream) {
        output.failed |= std::fwrite(data, 1, size, output.stream) != size;
    } else {
        try {
            output.memory.append(static_cast<const char*>(data), size);
        } catch (const std::bad_alloc&) {
            output.failed = true;
        }
    }
    return !output.failed;
}

// The temporary lock lasts to the end of the return expression, and so covers the whole save with
// its callbacks.
bool save(Document* document, Output& output) {
    output.writeBlock = pdfiumWriteBlock;
    return PdfiumLock()->FPDF_SaveAsCopy(document, &output, /*flags*/ 0) && !output.failed;
}

bool save_as_file(const BarcodeState& state, Document* document, const fs::path& path) {
    Output output;
    output.stream = platform::open_file(platform::utf8_text(path).c_str(), "wb", /*utf8*/ true);
    if (!output.stream) {
        VK_TRACE(state, "fopen failed\n");
        return false;
    }
    const bool saved = save(document, output);
    // fclose comes first so that the stream is closed after a failed save too. It also flushes, so
    // a full disk may show only here.
    return std::fclose(output.stream) == 0 && saved;
}

// A full disk must not cost the pages that the file already holds.
bool save_over_file(const BarcodeState& state, Document* document, const fs::path& path) {
    std::error_code error;
    // Following symbolic links makes the rename replace the file itself and not a link to it. The
    // draft is made in the same directory because a rename cannot cross file systems.
    const fs::path file = fs::canonical(path, error);
    const fs::path draft = error ? fs::path() : platform::create_unique_file(file.parent_path(), "spl");
    if (draft.empty()) return false;
    // The draft takes the target's place, so it needs the target's permissions.
    fs::permissions(draft, fs::status(file, error).permissions(), error);
    if (save_as_file(state, document, draft)) {
        fs::rename(draft, file, error);
        if (!error) return true;
    }
    fs::remove(draft, error);
    return false;
}

fs::path target_path(const BarcodeState& state, const ExportRequest& request) {
    return platform::native_path(request.target, state.engine.FilePathEncoding != 0);
}

// An empty file, such as a host makes to reserve a name, holds nothing that could be lost.
bool has_pages_to_keep(const BarcodeState& state, const ExportRequest& request) {
    std::error_code error;
    const fs::path target = target_path(state, request);
    // If the size cannot be read, file_size returns its largest value. The target then counts as
    // one with pages, and is not taken for an empty file.
    return request.append && fs::exists(target, error) && fs::file_size(target, error) != 0;
}

// `range` counts from 1; null means all pages.
bool append_pages(Document* to, Document* from, const char* range) {
    const PdfiumLock lock;
    // The insertion index is the present page count, so the pages land at the end: with 3 pages
    // already there, the first new one gets index 3.
    return lock->FPDF_ImportPages(to, from, range, lock->FPDF_GetPageCount(to));
}

// Must run before new pages are added, or the old ones would follow them. Having nothing to take
// over is a success that leaves the document as it is.
int take_over_target(BarcodeState& state, Document* document, const ExportRequest& request) {
    if (!has_pages_to_keep(state, request)) {
        if (request.append) VK_TRACE(state, "Failed to load append document\n");
        return 0;
    }
    const std::string path = platform::utf8_text(target_path(state, request));
    const Owned<Document> existing(PdfiumLock()->FPDF_LoadDocument(path.c_str(), /*password*/ ""));
    if (!existing) return export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Failed to load append document\n");
    VK_TRACE(state, "Loaded append document okay\n");
    if (append_pages(document, existing.get(), nullptr)) return 0;
    return export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Import from append document failed\n");
}

// Grey depths repeat one value in the three colour bytes. At 24 and 32 bits the first three bytes
// are copied in their order, so the source must have blue first as well.
void convert_row_to_bgrx(const uint8_t* from, const BarcodeBitmap& bitmap, uint16_t photometric, uint8_t* to) {
    const uint8_t setBitGrey = photometric == 0 ? 0 : 255;
    for (size_t x = 0; x < static_cast<size_t>(bitmap.width); ++x, to += 4) {
        switch (bitmap.bitsPixel) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 with the mask 0x80 >>
                // 2 = 0x20.
                std::memset(to, from[x / 8] & (0x80 >> x % 8) ? setBitGrey : 255 - setBitGrey, 3);
                break;
            case 4:
                // An even x takes the high half of the byte. Multiplying by 0x11 spreads 0 to 15
                // over 0 to 255, so 0xA becomes 0xAA.
                std::memset(to, (from[x / 2] >> (x % 2 ? 0 : 4) & 0xF) * 0x11, 3);
                break;
            case 8:
                std::memset(to, from[x], 3);
                break;
            default:
                std::memcpy(to, from + x * (bitmap.bitsPixel / 8), 3);
        }
        to[3] = 255;
    }
}

// The lock parameter makes the caller hold PDFium throughout. Rows are placed by PDFium's own
// stride, which may be longer than the pixels need.
Owned<pdfium::Bitmap> pdfiumCreatePdfiumBitmap(const PdfiumLock& lock, const BarcodeBitmap& bitmap,
                                               uint16_t photometric) {
    Owned<pdfium::Bitmap> copy(lock->FPDFBitmap_Create(bitmap.width, bitmap.height, /*alpha*/ 0));
    if (!copy) return nullptr;
    uint8_t* const top = lock->FPDFBitmap_GetBuffer(copy.get());
    const ptrdiff_t stride = lock->FPDFBitmap_GetStride(copy.get());
    for (int y = 0; y < bitmap.height; ++y) {
        convert_row_to_bgrx(image_row(bitmap, y), bitmap, photometric, top + y * stride);
    }
    return copy;
}

// Saves a document whose only page is filled by the bitmap.
int save_as_page(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution, uint16_t photometric,
                 Output& output) {
    // Declared first, so it is released only after the handles below are closed. save() takes the
    // lock again on this thread, so PdfiumLock has to allow nesting.
    const PdfiumLock lock;
    const Owned<pdfium::Bitmap> pixels = pdfiumCreatePdfiumBitmap(lock, bitmap, photometric);
    if (!pixels) return export_failure(state, VEMRAK_ERROR_PDF_BITMAP, "FPDFBitmap_Create failed\n");
    // Pixels become points, so `resolution` must not be 0: 1700 pixels at 200 dpi give 1700 * 72 /
    // 200 = 612.
    const double width = bitmap.width * kPointsPerInch / resolution;
    const double height = bitmap.height * kPointsPerInch / resolution;

    const Owned<Document> document(lock->FPDF_CreateNewDocument());
    const Owned<pdfium::Page> page(document ? lock->FPDFPage_New(document.get(), 0, width, height) : nullptr);
    if (!page) return export_failure(state, VEMRAK_ERROR_PDF_NEW_PAGE, "FPDFPage_New failed\n");
    pdfium::PageObject* image = lock->FPDFPageObj_NewImageObj(document.get());
    if (!image) return export_failure(state, VEMRAK_ERROR_PDF_NEW_IMAGE, "FPDFPageObj_NewImageObj failed\n");

    pdfium::Page* pages[] = {page.get()};
    // The result is checked only after the insertion, because an earlier return would leak the
    // image while no page owns it.
    const bool attached = lock->FPDFImageObj_SetBitmap(pages, 1, image, pixels.get());
    lock->FPDFImageObj_SetMatrix(image, 1, 0, 0, 1, 0, 0);
    // An image object covers a unit square, so scaling it by the page's width and height makes it
    // fill the page.
    lock->FPDFPageObj_Transform(image, width, 0, 0, height, 0, 0);
    lock->FPDFPage_InsertObject(page.get(), image);  // the page owns the image from here on
    if (!attached) return export_failure(state, VEMRAK_ERROR_PDF_SET_IMAGE, "FPDFImageObj_SetBitmap failed\n");
    // Inserted objects enter the page's content only when it is generated, so this has to precede
    // the save. A failed save is reported with the same error code.
    if (lock->FPDFPage_GenerateContent(page.get()) && save(document.get(), output)) return 0;
    return export_failure(state, VEMRAK_ERROR_PDF_NEW_PAGE, "FPDFPage_GenerateContent failed\n");
}

// `pages` are those that the source has.
int import_range(BarcodeState& state, Document* to, Document* from, PageRange pages) {
    // PageRange counts from 0 and PDFium's range text from 1: pages 0 to 4 become "1-5".
    const std::string range = std::to_string(pages.first + 1) + '-' + std::to_string(pages.last + 1);
    VK_TRACE(state, "Page range is %s\n", range.c_str());
    if (append_pages(to, from, range.c_str())) return 0;
    return export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Import from src to dst document failed\n");
}

}  // namespace

PdfDocument pdfiumExportToPDFStart(BarcodeState& state, const ExportRequest& request) {
    PdfDocument document = pdfiumOpenDoc(state, {});
    if (document && take_over_target(state, document.get(), request) < 0) document.reset();
    return document;
}

// PDFium holds a new image as plain RGB until the document is saved, some 25 MB a page. A page that has been saved on
// its own and is imported from there stays compressed.
int pdfiumExportToPDFAddPage(BarcodeState& state, Document* document, const BarcodeBitmap& bitmap, float resolution,
                             uint16_t photometric) {
    // PDFium reads a memory document from the caller's buffer for as long as it is open. `saved`
    // is therefore declared before `page`, and outlives it.
    Output saved;
    if (save_as_page(state, bitmap, resolution, photometric, saved) < 0) return -1;
    // The loader takes an int, so a larger size is capped and cannot wrap to a negative one.
    const int size = static_cast<int>(std::min<size_t>(saved.memory.size(), std::numeric_limits<int>::max()));
    const Owned<Document> page(PdfiumLock()->FPDF_LoadMemDocument(saved.memory.data(), size, /*password*/ ""));
    if (page && append_pages(document, page.get(), nullptr)) return 0;
    return export_failure(state, VEMRAK_ERROR_EXPORT_PAGES, "Import from src to dst document failed\n");
}

int pdfiumExportToPDFWrite(BarcodeState& state, Document* document, const ExportRequest& request) {
    // Only a target with content is worth the detour over a draft; a new, empty or plainly
    // overwritten one is written directly.
    const auto write = has_pages_to_keep(state, request) ? save_over_file : save_as_file;
    if (write(state, document, target_path(state, request))) return 0;
    return export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "pdfiumExportToPDFWrite failed\n");
}

int vemrakPdfSplit(BarcodeState& state, const ExportRequest& request) {
    VK_TRACE(state, "vemrakPdfSplit %s to %s, start %d, end %d, append %d\n", request.source, request.target,
             request.pages.first, request.pages.last, request.append);
    if (request.pages.last < 0) return export_failure(state, VEMRAK_ERROR_EXPORT_LAST_PAGE, "Error, end < 0\n");
    const PdfDocument source = pdfiumOpenDoc(state, {.path = request.source});
    if (!source) return export_failure(state, VEMRAK_ERROR_EXPORT_SOURCE, "Open input document failed\n");
    const Owned<Document> target(PdfiumLock()->FPDF_CreateNewDocument());
    if (!target) return export_failure(state, VEMRAK_ERROR_EXPORT_NEW_PDF, "Create destination document failed\n");

    const int pageCount = PdfiumLock()->FPDF_GetPageCount(source.get());
    const PageRange pages = pages_of_source(request.pages, pageCount);
    // Tested before the target is read or written, so a range without any existing page leaves it
    // alone.
    if (pages.first > pages.last) return export_failure(state, VEMRAK_ERROR_PDF_PAGE, "Error, no such page\n");

    if (take_over_target(state, target.get(), request) < 0) return -1;
    if (import_range(state, target.get(), source.get(), pages) < 0) return -1;
    if (pdfiumExportToPDFWrite(state, target.get(), request) < 0) return -1;
    VK_TRACE(state, "vemrakPdfSplit: Tidy up\n");
    // The file is already written at this point: a -1 from here comes with a target that holds the
    // pages the source has.
    if (runs_past_the_end(request.pages, pageCount)) {
        return export_failure(state, VEMRAK_ERROR_PDF_PAGE, "Error, end is past the last page\n");
    }
    return 0;
}

}  // namespace vemrak
