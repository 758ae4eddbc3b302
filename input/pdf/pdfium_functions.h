// The part of PDFium's C interface that this library uses. PDFium is loaded at run time, so none of its headers is
// needed to build.
#pragma once

#include <cstdint>

namespace vemrak::pdfium {

// Opaque handles: only pointers to them are passed around. Each is a type of its own, so the
// compiler rejects a Page where a Document is wanted, and Closer picks the right release function
// by overload.
struct Document;
struct Page;
struct PageObject;
struct Bitmap;
struct Form;

// The C type of PDFium's sizes and colours: 32 bits wide on Windows, 64 on Linux.
using ULong = unsigned long;

// The numbers cross the C interface, so they must stay as PDFium defines them. A pixel takes 1, 3,
// 4 and 4 bytes in this order.
enum BitmapFormat : int { kGrey = 1, kBgr = 2, kBgrx = 3, kBgra = 4 };
// Part of PDFium's numbering; the gaps are other colour spaces, such as CMYK.
// ImageMetadata::colourSpace can hold one of those too, so it is a plain int.
enum ColourSpace : int { kDeviceGray = 1, kDeviceRgb = 2, kIccBased = 7, kSeparation = 8 };
enum RenderFlag : int { kDrawAnnotations = 0x1, kNoImageSmoothing = 0x2000 };
constexpr int kImageObject = 3;

// PDFium reads this through a pointer, so the order and types of the fields are part of its
// interface. `version` tells it how far it may read: a higher number without the fields that
// belong to it would send it past the end.
struct LibraryConfig {
    int version = 2;
    const char** fontPaths = nullptr;
    void* isolate = nullptr;
    unsigned embedderSlot = 0;
};

// PDFium writes this through a pointer, so no field may be moved, resized or dropped, even one
// that is not read: colourSpace has to stay 20 bytes from the start, behind five fields of 4
// bytes.
struct ImageMetadata {
    unsigned width, height;
    float horizontalDpi, verticalDpi;
    unsigned bitsPerPixel;
    int colourSpace;
    int markedContentId;
};

// Every callback is empty: forms are drawn, never edited. There is room for more of them than version 2 has.
struct FormFillInfo {
    int version = 2;
    // The initialiser sets each slot to null; without it PDFium would find stray values here.
    // PDFium keeps the address of the struct, so it must outlive the Form made with it.
    void* callbacks[64] = {};
};

// PDFium hands the struct back as `self` on each call, so a writer can keep its own state in a
// type derived from this one and cast `self` to reach it.
struct FileWriter {
    int version = 1;
    // There is no default, so it has to be set before the struct goes to FPDF_SaveAsCopy. One
    // document may take many calls, each with the next `size` bytes; a result of 0 reports a
    // failed write.
    int (*writeBlock)(FileWriter* self, const void* data, ULong size);
};

// X(number reported when it is missing, name, result, arguments), in the order of resolution.
#define VEMRAK_PDFIUM_FUNCTIONS(X)                                                                              \
    X(1, FPDF_LoadDocument, Document*, (const char* path, const char* password))                                \
    X(2, FPDF_LoadMemDocument, Document*, (const void* data, int size, const char* password))                   \
    X(3, FPDF_InitLibraryWithConfig, void, (const LibraryConfig*))                                              \
    X(4, FPDF_DestroyLibrary, void, ())                                                                         \
    X(5, FPDF_CloseDocument, void, (Document*))                                                                 \
    X(6, FPDF_LoadPage, Page*, (Document*, int index))                                                          \
    X(7, FPDF_GetPageWidthF, float, (Page*))                                                                    \
    X(8, FPDF_GetPageHeightF, float, (Page*))                                                                   \
    X(9, FPDFBitmap_Create, Bitmap*, (int width, int height, int alpha))                                        \
    X(10, FPDF_RenderPageBitmap, void, (Bitmap*, Page*, int x, int y, int w, int h, int rotation, int flags))   \
    X(11, FPDFBitmap_GetHeight, int, (Bitmap*))                                                                 \
    X(12, FPDFBitmap_GetWidth, int, (Bitmap*))                                                                  \
    X(13, FPDFBitmap_GetStride, int, (Bitmap*))                                                                 \
    X(14, FPDFBitmap_GetBuffer, uint8_t*, (Bitmap*))                                                            \
    X(15, FPDFBitmap_Destroy, void, (Bitmap*))                                                                  \
    X(16, FPDF_ClosePage, void, (Page*))                                                                        \
    X(17, FPDF_GetPageCount, int, (Document*))                                                                  \
    X(18, FPDFPage_CountObjects, int, (Page*))                                                                  \
    X(19, FPDFPage_GetObject, PageObject*, (Page*, int index))                                                  \
    X(20, FPDFPageObj_GetType, int, (PageObject*))                                                              \
    X(21, FPDFImageObj_GetBitmap, Bitmap*, (PageObject*))                                                       \
    X(22, FPDFBitmap_GetFormat, int, (Bitmap*))                                                                 \
    X(23, FPDFImageObj_GetImageMetadata, int, (PageObject*, Page*, ImageMetadata*))                             \
    X(24, FPDFBitmap_FillRect, void, (Bitmap*, int x, int y, int w, int h, ULong colour))                       \
    X(25, FPDF_SaveAsCopy, int, (Document*, FileWriter*, ULong flags))                                          \
    X(26, FPDF_CreateNewDocument, Document*, ())                                                                \
    X(26, FPDFPage_New, Page*, (Document*, int index, double width, double height))                             \
    X(27, FPDFPage_InsertObject, void, (Page*, PageObject*))                                                    \
    X(28, FPDFPageObj_NewImageObj, PageObject*, (Document*))                                                    \
    X(29, FPDFImageObj_SetMatrix, int, (PageObject*, double, double, double, double, double, double))           \
    X(30, FPDFPageObj_Transform, void, (PageObject*, double, double, double, double, double, double))           \
    X(31, FPDFPage_GenerateContent, int, (Page*))                                                               \
    X(32, FPDFImageObj_SetBitmap, int, (Page * *pages, int pageCount, PageObject*, Bitmap*))                    \
    X(33, FPDF_ImportPagesByIndex, int, (Document * to, Document * from, const int* pages, ULong n, int index)) \
    X(34, FPDF_ImportPages, int, (Document * to, Document * from, const char* range, int index))                \
    X(35, FPDF_FFLDraw, void, (Form*, Bitmap*, Page*, int x, int y, int w, int h, int rotation, int flags))     \
    X(36, FPDFDOC_InitFormFillEnvironment, Form*, (Document*, FormFillInfo*))                                   \
    X(37, FPDFDOC_ExitFormFillEnvironment, void, (Form*))

// The members are null until resolve_functions has filled them, and callers do not test them, so
// the table may be used only after pdfiumInit has succeeded.
struct Functions {
// Turns X(17, FPDF_GetPageCount, int, (Document*)) into `int(*FPDF_GetPageCount)(Document*) =
// nullptr;`. A new line in the list adds a member and, through VEMRAK_RESOLVE, its lookup;
// pdfiumInit then fails with any PDFium that does not export it.
#define VEMRAK_DECLARE(number, name, Result, arguments) Result(*name) arguments = nullptr;
    VEMRAK_PDFIUM_FUNCTIONS(VEMRAK_DECLARE)
#undef VEMRAK_DECLARE
};

}  // namespace vemrak::pdfium
