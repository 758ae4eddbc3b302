/*
 * Vemrak Barcode: finds and reads barcodes in scanned documents.
 *
 *     VemrakSession session = mtCreateBarcodeInstance();
 *     int count = mtScanBarCode(session, "letter.tif");
 *     if (count < 0) fprintf(stderr, "error %d\n", (int)mtGetLastError(session));
 *     for (int i = 1; i <= count; ++i) puts(mtGetBarString(session, i));
 *     mtDestroyBarcodeInstance(session);
 *
 * Names. A function that begins with "mt" takes a session as its first argument. Its twin that begins with "vk" does
 * the same on the default session, which exists from the moment the library is loaded. A trailing "W" marks UTF-16
 * text, and a trailing "A" a form with plain fields or a buffer of the caller's.
 *
 * Threads. A session is used by one thread at a time; different sessions may work at the same time. The one exception
 * is described under "Background scans".
 *
 * Texts. Paths are UTF-8 unless the setting FilePathEncoding is switched off, and hold at most 259 bytes. A text that
 * the library returns belongs to the library. Result indexes and page numbers count from 1.
 */
#ifndef VEMRAK_BARCODE_H
#define VEMRAK_BARCODE_H

#include <stddef.h>
#include <stdint.h>

#if !defined(_WIN32)
#define VEMRAK_API __attribute__((visibility("default")))
#elif defined(VEMRAK_BUILDING_LIBRARY)
#define VEMRAK_API __declspec(dllexport)
#else
#define VEMRAK_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Types ------------------------------------------------------------------------------------------------------ */

/* A session: its settings, and the results and errors of its last scan. No function checks the handle. */
typedef struct BarcodeInstance* VemrakSession;

/* One unit of UTF-16 text. */
typedef uint16_t VemrakUtf16;

/*
 * An image in memory, laid out as the Windows BITMAP structure. Each function says which row comes first.
 * In a 1-bit image a set bit is black and the leftmost pixel is a byte's highest bit; in a grey image 0 is black.
 */
typedef struct VemrakBitmap {
    int32_t bmType;       /* 0 */
    int32_t bmWidth;      /* pixels */
    int32_t bmHeight;     /* rows */
    int32_t bmWidthBytes; /* bytes from one row to the next */
    uint16_t bmPlanes;    /* 1 */
    uint16_t bmBitsPixel; /* 1, 4, 8, 16, 24 or 32 */
    void* bmBits;
} VemrakBitmap;

#ifdef _WIN32
typedef struct HBITMAP__* VemrakBitmapHandle; /* an HBITMAP */
typedef void* VemrakGlobalHandle;             /* an HGLOBAL */
#else
/* A block of the host's memory, in the place of a Windows global memory block. */
typedef struct VemrakGlobalMemory {
    void* bytes;
    size_t size;
} VemrakGlobalMemory;

/*
 * Outside Windows a handle is the address of a record that the host fills in itself. The bitmap behind a handle has its
 * top row first. A bitmap handle that the library made is released with one call of vkLibBarCodeFree.
 */
typedef VemrakBitmap* VemrakBitmapHandle;
typedef VemrakGlobalMemory* VemrakGlobalHandle;
#endif

/* ---- Sessions and errors ---------------------------------------------------------------------------------------- */

/* A new session with the default settings, or NULL when memory runs out. */
VEMRAK_API VemrakSession mtCreateBarcodeInstance(void);

/* Ends the session's threads and frees it with its results. Collect a background scan first. */
VEMRAK_API void mtDestroyBarcodeInstance(VemrakSession session);

/* What mtGetLastError and mtGetLastWarning return. */
enum VemrakError {
    VEMRAK_ERROR_NONE = 0,
    VEMRAK_ERROR_UNREADABLE = -1,  /* the image is missing, damaged or not of the kind that its name says */
    VEMRAK_ERROR_LAYOUT = -2,      /* several planes, or a side above 65,535 pixels */
    VEMRAK_ERROR_PAGE_MEMORY = -4, /* no memory for a copy of the page, or for a step of its scan */

    VEMRAK_ERROR_BITMAP_READ_MEMORY = 1012, /* no memory for the pixels of a bitmap handle */
    VEMRAK_ERROR_BITMAP_COPY_MEMORY = 1013, /* no memory for the copy of a bitmap */
    VEMRAK_ERROR_BITMAP_HANDLE = 1014,      /* the handle is not that of a bitmap */
    VEMRAK_ERROR_SCAN_FAILED = 1018,        /* the scan failed for a reason that has no code of its own */
    VEMRAK_ERROR_NULL_DIB = 1019,           /* the handle of a packed DIB is NULL */
    VEMRAK_ERROR_TIME_OUT = 1024,           /* TimeOut passed; the scan returned what it had found by then */
    VEMRAK_ERROR_BACKGROUND_EXISTS = 1030,  /* a background scan is running or has not been collected */
    VEMRAK_ERROR_NO_BACKGROUND = 1031,      /* there is no background scan to wait for or to abort */
    VEMRAK_ERROR_THREAD_START = 1032,       /* the thread of a background scan did not start */
    VEMRAK_ERROR_OUT_OF_MEMORY = 1033,

    VEMRAK_ERROR_DEBENU_PASSWORD = 2018,        /* the Debenu library refused the document with its error 404 */
    VEMRAK_ERROR_DEBENU_MISSING = 2100,         /* the Debenu library, or one of its functions, is not there */
    VEMRAK_ERROR_DEBENU_INSTANCE = 2102,        /* it could not make an instance of itself */
    VEMRAK_ERROR_DEBENU_DOCUMENT = 2103,        /* it could not load the document */
    VEMRAK_ERROR_DEBENU_IMAGE_LIST = 2107,      /* it could not list a page's images */
    VEMRAK_ERROR_DEBENU_PAGE = 2108,            /* the page does not exist */
    VEMRAK_ERROR_DEBENU_BITMAP = 2109,          /* a page that came as BMP could not be read */
    VEMRAK_ERROR_DEBENU_HANDLE = 2110,          /* no bitmap handle could be made of a page */
    VEMRAK_ERROR_DEBENU_PDFIUM_RENDERER = 2111, /* the renderer of PdfImageRasterOptions 16 is not there */
    VEMRAK_ERROR_DEBENU_OWN_RENDERER = 2112,    /* the renderer of PdfImageRasterOptions 32 is not there */
    VEMRAK_ERROR_DEBENU_SPLIT = 2113,           /* a split file could not be written */

    VEMRAK_ERROR_PDFIUM_MISSING = 5000,    /* no PDFium library was found; stays until this library is loaded anew */
    VEMRAK_ERROR_PDFIUM_INCOMPLETE = 5001, /* it lacks a function, which the trace names; stays likewise */
    VEMRAK_ERROR_PDF_DOCUMENT = 5002,      /* the document is missing or damaged, or PdfPassword is wrong */
    VEMRAK_ERROR_PDF_BITMAP = 5003,        /* no bitmap could be made for a page: too large, or without area */
    VEMRAK_ERROR_PDF_PAGE = 5004,          /* the page is damaged or does not exist */
    VEMRAK_ERROR_PDFIUM_LOCK = 5005,       /* reserved: making the lock around PDFium cannot fail */
    VEMRAK_ERROR_PDF_NEW_IMAGE = 5006,     /* an image could not be made in a new PDF */
    VEMRAK_ERROR_PDF_NEW_PAGE = 5007,      /* nor a page */
    VEMRAK_ERROR_PDF_SET_IMAGE = 5008,     /* the image did not take its pixels */
    VEMRAK_ERROR_EXPORT_SOURCE = 5009,     /* the source could not be opened, or was scanned from memory */
    VEMRAK_ERROR_EXPORT_FIRST_PAGE = 5010, /* the first page is not one of the source's */
    VEMRAK_ERROR_EXPORT_LAST_PAGE = 5011,  /* the last page is below 0 or before the first */
    VEMRAK_ERROR_EXPORT_NEW_PDF = 5012,    /* the new PDF could not be begun */
    VEMRAK_ERROR_EXPORT_PAGES = 5013,      /* pages could not be copied, from the source or the PDF to append to */
    VEMRAK_ERROR_EXPORT_TARGET = 5014,     /* a PDF could not be written, or a name or name template is refused */
    VEMRAK_ERROR_EXPORT_TIFF = 5015,       /* a TIFF file could not be written */

    VEMRAK_WARNING_OLD_JPEG = 1034,         /* a TIFF page uses the obsolete form of JPEG compression */
    VEMRAK_WARNING_DAMAGED_DOCUMENT = 1035, /* the document is damaged: one or more of its pages could not be read;
                                               the results are those of the pages that could */
};

/*
 * The session's last error. Every scan, background scan and page copy clears it when it starts: one that fails always
 * leaves a code, and one that does all that it was asked leaves none. Beside a count it is, first one first: a split
 * file that could not be written (5009 to 5015); VEMRAK_ERROR_PAGE_MEMORY when memory ran out for a page of a TIFF, or
 * for a preparation, a rotation or a pass of a page, which the scan did without while keeping what it had found;
 * VEMRAK_ERROR_TIME_OUT; VEMRAK_WARNING_DAMAGED_DOCUMENT, as the warning says.
 */
VEMRAK_API int32_t mtGetLastError(VemrakSession session);
VEMRAK_API int32_t vkGetLastError(void);

/* The system's code recorded with the last error: GetLastError on Windows, errno elsewhere. */
VEMRAK_API uint32_t mtGetLastWinError(VemrakSession session);

/* Unlike its twin, returns the same number as vkGetLastError. */
VEMRAK_API int32_t vkGetLastWinError(void);

/*
 * The warning that the last scan left, or 0. VEMRAK_WARNING_DAMAGED_DOCUMENT outweighs VEMRAK_WARNING_OLD_JPEG. It
 * tells of a TIFF whose chain of pages breaks, which is scanned and split as the pages before the break, and of a page
 * that could not be decoded, or only in part, which gives only what could be; a split still writes such a page
 * where its data can be copied into a TIFF as it stands.
 */
VEMRAK_API int32_t mtGetLastWarning(VemrakSession session);

/* ---- Scans ------------------------------------------------------------------------------------------------------ */

/*
 * Every scan returns the number of barcodes found, or a negative number when it failed: -1 in general, -2 for an image
 * whose layout is not accepted and -4 when memory ran out. A scan replaces the results of the one before it; after a
 * failure there are none. The image stays the caller's and is never changed.
 */

/*
 * Scans every page of a TIFF, PDF, JPEG, PNG, BMP or GIF file, or a bitmap dump (".dat"). The extension chooses the
 * format; when that fails, or there is none, the file's first bytes do. A URL is not fetched and gives 0.
 */
VEMRAK_API int16_t mtScanBarCode(VemrakSession session, const char* path);
VEMRAK_API int16_t vkScanBarCode(const char* path);
VEMRAK_API int16_t mtScanBarCodeW(VemrakSession session, const VemrakUtf16* path);
VEMRAK_API int16_t vkScanBarCodeW(const VemrakUtf16* path);

/* Scans a TIFF, PDF, JPEG, PNG, BMP or GIF file held in memory. */
VEMRAK_API int16_t mtScanBarCodeFromString(VemrakSession session, const void* bytes, size_t length);

/*
 * Scans a TIFF file through a descriptor of the C runtime, which is closed once it has been opened as a TIFF. `type`
 * is "tif"; NULL, "jpg", "png" and "gif" give -1.
 */
VEMRAK_API int16_t mtScanBarCodeFromHandle(VemrakSession session, int descriptor, const char* type);

/* Scans a bitmap at the settings BitmapResolution and Photometric. */
VEMRAK_API int16_t mtScanBarCodeFromBitmap(VemrakSession session, VemrakBitmapHandle bitmap);
VEMRAK_API int16_t vkScanBarCodeFromBitmap(VemrakBitmapHandle bitmap);

/*
 * The same for the fields of a VemrakBitmap. The first row is the top one, or the bottom one when the height is
 * negative.
 */
VEMRAK_API int16_t mtScanBarCodeFromBitmapA(VemrakSession session, int bmType, int bmWidth, int bmHeight,
                                            int bmWidthBytes, int bmPlanes, int bmBitsPixel, const void* bmBits);

/*
 * Scans a packed DIB: a BITMAPINFOHEADER, its colour table and its rows, each padded to 4 bytes. The header's
 * resolution and polarity replace the session's BitmapResolution and Photometric.
 */
VEMRAK_API int16_t mtScanBarCodeFromDIB(VemrakSession session, VemrakGlobalHandle dib);
VEMRAK_API int16_t vkScanBarCodeFromDIB(VemrakGlobalHandle dib);

/*
 * Scans a bitmap dump: a 32-byte VemrakBitmap followed by its rows, of which the first is taken for the top one.
 * vkSaveBitmap writes the bottom row first, so its dumps are scanned flipped from top to bottom.
 */
VEMRAK_API int16_t mtScanBarCodeFromBitmapDump(VemrakSession session, const char* path);
VEMRAK_API int16_t vkScanBarCodeFromBitmapDump(const char* path);

/* A name that the session keeps and no scan reads: "pdfium" at first. Only "verypdf" and "informatik" can be set (1).
 */
VEMRAK_API int mtSetPDFTool(VemrakSession session, const char* name);
VEMRAK_API int vkSetPDFTool(const char* name);
VEMRAK_API const char* mtGetPDFTool(VemrakSession session);
VEMRAK_API const char* vkGetPDFTool(void);

/* ---- Results ---------------------------------------------------------------------------------------------------- */

/*
 * `index` runs from 1 to the count that the last scan returned; only its low 16 bits are used. Outside that range the
 * texts are "" and the numbers -1, unless said otherwise. Texts stay valid until the session's next scan or its
 * destruction. No getter sets the last error.
 */

/* The value of a barcode; "UNREAD" for a symbol that was found but not read (ReportUnreadBarcodes). */
VEMRAK_API const char* mtGetBarString(VemrakSession session, int index);
VEMRAK_API const char* vkGetBarString(int index);

/* Copies the value and a terminator, and returns its length. A value that does not fit is cut, and gives -1. */
VEMRAK_API int mtGetBarStringA(VemrakSession session, int index, char* buffer, int size);
VEMRAK_API int vkGetBarStringA(int index, char* buffer, int size);

/* Copies the value as terminated UTF-16 into `size` units. Returns 0, or -1 when it does not fit. */
VEMRAK_API int mtGetBarStringW(VemrakSession session, VemrakUtf16* buffer, int size, int index);
VEMRAK_API int vkGetBarStringW(VemrakUtf16* buffer, int size, int index);

/*
 * Copies the bytes of a binary value, zero bytes included and without a terminator, and returns their number, or -1
 * when they do not fit. With a NULL buffer it only counts. Needs Encoding 3, the default.
 */
VEMRAK_API int mtGetRawBarString(VemrakSession session, int index, void* buffer, int size);

/* The symbology, in capitals: "CODE39", "CODE128", "EAN13", "PDF417", "DATAMATRIX", "QRCODE" and so on. */
VEMRAK_API const char* mtGetBarStringType(VemrakSession session, int index);
VEMRAK_API const char* vkGetBarStringType(int index);

/*
 * The rectangle of a barcode, from the top left corner of its page, in pixels or (RectUnits 1) in percent. Returns the
 * page, as mtGetBarStringPage does. Outside the range the four outputs are left as they are.
 */
VEMRAK_API int mtGetBarStringPos(VemrakSession session, int index, int* left, int* top, int* right, int* bottom);
VEMRAK_API int vkGetBarStringPos(int index, int* left, int* top, int* right, int* bottom);
VEMRAK_API int mtGetBarStringTlx(VemrakSession session, int index);
VEMRAK_API int mtGetBarStringTly(VemrakSession session, int index);
VEMRAK_API int mtGetBarStringBrx(VemrakSession session, int index);
VEMRAK_API int mtGetBarStringBry(VemrakSession session, int index);

/* The page of a barcode. While the setting PageNo is not 0 this is PageNo, whatever the index. */
VEMRAK_API int mtGetBarStringPage(VemrakSession session, int index);

/* The way a barcode reads: 1, 2, 4 or 8 as in ScanDirection, and 16, 32, 64 or 128 for the diagonals between them. */
VEMRAK_API int mtGetBarStringDirection(VemrakSession session, int index);
VEMRAK_API int vkGetBarStringDirection(int index);

/* How many scan lines read the value. */
VEMRAK_API int mtGetBarCodeConfidence(VemrakSession session, int index);
VEMRAK_API int vkGetBarCodeConfidence(int index);

/* From 1 (barely read) to 5; 1 outside the range. */
VEMRAK_API int mtGetBarStringQualityScore(VemrakSession session, int index);
VEMRAK_API int vkGetBarStringQualityScore(int index);

/* With IndexBlankPages set: how many pages of the last scan were blank, and the n-th of them (from 1), or -1. */
VEMRAK_API int mtGetBlankPageCount(VemrakSession session);
VEMRAK_API int mtGetBlankPage(VemrakSession session, int n);

/* ---- Background scans ------------------------------------------------------------------------------------------- */

/*
 * A background scan runs on a thread of its own and exists from its start until a wait collects it. Meanwhile other
 * scans of the session fail with VEMRAK_ERROR_BACKGROUND_EXISTS, and the host may call only the functions of this
 * section, mtGetLastError, and these with index 0: mtGetBarString and mtGetBarStringW for the value found on the
 * highest page so far (the text lasts until the next such call), and mtGetBarStringPage for that page, counted from 0.
 */

/* Return 0 when the scan has started, else -1. The memory must stay as it is until the scan has been collected. */
VEMRAK_API int mtScanBarCodeInBackground(VemrakSession session, const char* path);
VEMRAK_API int vkScanBarCodeInBackground(const char* path);
VEMRAK_API int mtScanBarCodeFromStringInBackground(VemrakSession session, const void* bytes, size_t length);

/*
 * Waits for the scan, without limit when `milliseconds` is negative. Returns 1 while it is still running, and 0 once it
 * is collected and its results can be read, or when there is none (VEMRAK_ERROR_NO_BACKGROUND). -1: the wait failed.
 */
VEMRAK_API int mtScanBarCodeWait(VemrakSession session, int milliseconds);
VEMRAK_API int vkScanBarCodeWait(int milliseconds);

/* Asks the scan to stop; it must still be collected. Returns 0, or -1 when there is none. */
VEMRAK_API int mtScanBarCodeAbort(VemrakSession session);
VEMRAK_API int vkScanBarCodeAbort(void);

/* The barcodes found so far, and the percentage of pages scanned. */
VEMRAK_API int mtGetBarCodeCount(VemrakSession session);
VEMRAK_API int vkGetBarCodeCount(void);
VEMRAK_API int mtGetProgress(VemrakSession session);
VEMRAK_API int vkGetProgress(void);

/* What the session's last scan returned, in the foreground or the background. */
VEMRAK_API int mtGetScanExitCode(VemrakSession session);
VEMRAK_API int vkGetScanExitCode(void);

/* ---- Settings --------------------------------------------------------------------------------------------------- */

/*
 * <vemrak/settings.h> lists every setting with its number, form, default and meaning, and declares the named accessors
 * that most of them have: mtGetName and mtSetName, vkGetName and vkSetName.
 *
 * A setter returns the value that it was given, even where the library clamps it; only the getter shows what is kept.
 * All but LineJump and TimeOut keep 16 bits of it. A text is copied, and cut to 259 bytes (PdfPassword: 511;
 * TifSplitValues: no limit). A text that a getter returns is valid until the setting changes or settings are loaded;
 * only that of TifSplitValues can be NULL. No accessor sets the last error.
 *
 * A setting marked "per block" has a value for each Properties section of the settings file last loaded. Accessors
 * work on the first.
 */
#include "vemrak/settings.h"

/* LineJump in 16 bits. */
VEMRAK_API int16_t mtGetLineJumpA(VemrakSession session);
VEMRAK_API int16_t mtSetLineJumpA(VemrakSession session, int16_t value);

/* Limits scans to a part of each page, in pixels (mode 0) or percent (1); a left of -1 is the whole page. Returns 1. */
VEMRAK_API int mtSetScanRect(VemrakSession session, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int16_t mode);
VEMRAK_API int mtSetScanRectA(VemrakSession session, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int16_t mode);
VEMRAK_API int vkSetScanRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t mode);

/* ---- Settings files, batch jobs and results files --------------------------------------------------------------- */

/*
 * The formats are described in docs/xml.md. These functions return 1, or 0 when a file cannot be read, understood or
 * written in full; they set no last error, but for a job refused during a background scan. Unless the low byte of
 * `quiet` is set, the reason is shown to the user, if there is one: in a message box on Windows, elsewhere on standard
 * error when that is a terminal.
 */

/*
 * Loads a settings file, or the argument itself when it begins with '<', as in "<ReadQRCode>1</><MinLength>6</>".
 * Only the settings named change. A load that fails keeps what it had set until then.
 */
VEMRAK_API int mtLoadXMLSettings(VemrakSession session, const char* pathOrText, int quiet);
VEMRAK_API int vkLoadXMLSettings(const char* pathOrText, int quiet);

/* Writes the settings of every block, but never the PDF password. */
VEMRAK_API int mtExportXMLSettings(VemrakSession session, const char* path);
VEMRAK_API int vkExportXMLSettings(const char* path);

/*
 * Applies a job's settings, scans its files and folders, and writes the results: as CSV when `resultsPath` ends in
 * ".csv", else as XML. A file that cannot be scanned is a result with an error, not a failure of the job. The settings
 * stay in force, the result getters show nothing afterwards, and the process's current directory is left at the job's
 * last folder. While a background scan exists the job is refused: 0, with VEMRAK_ERROR_BACKGROUND_EXISTS.
 */
VEMRAK_API int mtProcessXML(VemrakSession session, const char* jobPath, const char* resultsPath, int quiet);
VEMRAK_API int vkProcessXML(const char* jobPath, const char* resultsPath, int quiet);

/* Writes the results of the last scan in the same forms. A CSV file that exists is appended to. */
VEMRAK_API int mtSaveResults(VemrakSession session, const char* path);
VEMRAK_API int vkSaveResults(const char* path);

/* ---- Numbered parameters ---------------------------------------------------------------------------------------- */

/*
 * A smaller interface to the same sessions; the two may be mixed on one handle. Nothing here sets the last error, but
 * a read that gives a count after a split file could not be written.
 */
VEMRAK_API VemrakSession win32VKCreateBarCodeSession(void);
VEMRAK_API void win32VKFreeBarCodeSession(VemrakSession session);

/*
 * `number` is a VemrakProperty; any other is ignored. `value` points to an integer of the setting's width, to the four
 * of ScanRect, or is the text itself. `buffer` receives the same, but a text as a const char*; it needs 8 bytes, and 16
 * for ScanRect. A write-only setting leaves it as it is.
 *
 * The "mt" scans work with copies of BitmapResolution, Photometric, UsePdfiumDirect and the settings of the Debenu
 * library. This setter does not update them; the named setters and a load of XML settings do.
 */
VEMRAK_API void win32VKSetParameter(VemrakSession session, int number, const void* value);
VEMRAK_API void win32VKGetParameter(VemrakSession session, int number, void* buffer);

/* One text for each barcode, from index 0. Array and texts are valid until the session's next scan. */
typedef const char* const* VemrakTexts;

/*
 * Scans a file of the type "tif", "jpg", "png" or "pdf", or with a NULL type by its extension, and returns as
 * mtScanBarCode does. The results come in `values` and `types` alone: the result getters show nothing afterwards.
 */
VEMRAK_API int16_t win32VKReadBarCode(VemrakSession session, const char* path, const char* type, VemrakTexts* values,
                                      VemrakTexts* types);

/* The same for a bitmap whose bottom row comes first, at `resolution` dots per inch. See the setting Photometric. */
VEMRAK_API int16_t win32VKReadBarCodeFromBitmap(VemrakSession session, const VemrakBitmap* bitmap, float resolution,
                                                VemrakTexts* values, VemrakTexts* types, int16_t photometric);

/* ---- PDF pages, splitting and page export ----------------------------------------------------------------------- */

/*
 * PDF documents are read and written by PDFium, which is loaded when it is first needed: from PdfiumPath, which a new
 * session points at the PDFium beside this library; else from the folder that was current when this library was
 * loaded, from "Dll" in that folder, or through the system's search path. With UsePdfiumDirect 0 the Debenu library
 * reads them instead.
 *
 * While TifSplitPath is not empty, the scan of a TIFF or PDF file ends by cutting it into files as TifSplitMode says.
 * When one of them cannot be written, the scan keeps its count and its results and leaves a last error. A split
 * writes no file twice, under any of its names: a document whose file the split has already written takes "_2", "_3"
 * and so on before the extension, "X_2.tif" after "X.tif". A file that stood before the split is replaced. A document
 * without a value has its number in place of "%s" in a template without "%d".
 */

/*
 * One page: its only image when PdfImageOnly allows that, else a rendering at PdfDpi. From PDFium the top row comes
 * first, from the Debenu library the bottom row. Free bmBits and then the record with vkLibBarCodeFree. NULL on
 * failure.
 */
VEMRAK_API VemrakBitmap* mtLoadPDFImage(VemrakSession session, const char* path, int16_t page, void* unused1,
                                        void* unused2);
VEMRAK_API VemrakBitmap* vkLoadPDFImage(const char* path, int16_t page, void* unused1, void* unused2);

/* The same page as a bitmap handle, which the caller releases, and the document's number of pages. */
VEMRAK_API VemrakBitmapHandle mtLoadPDFImageH(VemrakSession session, const char* path, int16_t page, int* pageCount,
                                              void* unused);
VEMRAK_API VemrakBitmapHandle vkLoadPDFImageH(const char* path, int16_t page, int* pageCount, void* unused);

/*
 * What the Debenu library found on the last page that it examined: the number of images and the length of the text
 * (-1 when it did not look), and 1 when one image covers the page. With PDFium always 1, 0 and 1. A NULL session means
 * the default one.
 */
VEMRAK_API void GetPdfInfo(VemrakSession session, int* imageCount, int* textLength, int* fullPageImage);

/*
 * Copies pages `first` to `last`, counted from 0, from one file to another with the default session's settings. A name
 * that ends in "pdf" is a PDF document, any other a TIFF file. A negative last page means the source's last. One past
 * the end of a TIFF source means its last too; from a PDF source, the pages there are are written and the copy fails
 * with VEMRAK_ERROR_PDF_PAGE. With `append` the pages follow those that the target has; otherwise they replace it.
 * Returns 0, or -1 when a page or the target could not be written, or the target is the source itself;
 * vkGetLastError tells why, and is 0 after a copy that succeeded.
 */
VEMRAK_API int quilmarthFilerHelperC(const char* source, const char* target, int first, int last, int append);

/* Appends all pages of the source to the target. */
VEMRAK_API int quilmarthFilerHelperB(const char* source, const char* target);

/* Only switches the default session to UTF-8 paths, as the two above also do, and returns -1. */
VEMRAK_API int quilmarthFilerHelperA(void* unused1, void* unused2, void* unused3, void* unused4, void* unused5,
                                     void* unused6);

/* ---- Loading and saving images ---------------------------------------------------------------------------------- */

/*
 * A loader returns a new bitmap, bottom row first and blue before green and red, or NULL; it sets no last error. Free
 * bmBits and then the record with vkLibBarCodeFree. `photometric`, unless NULL, receives what a scan of the bitmap
 * needs as the setting Photometric. A page below 1 is the first, and one past the end the last.
 */
VEMRAK_API VemrakBitmap* mtLoadTIFImage(VemrakSession session, const char* path, int16_t page, int16_t* photometric);
VEMRAK_API VemrakBitmap* vkLoadTIFImage(const char* path, int16_t page, int16_t* photometric);
VEMRAK_API VemrakBitmap* mtLoadJPEGImage(VemrakSession session, const char* path, int16_t* photometric);
VEMRAK_API VemrakBitmap* vkLoadJPEGImage(const char* path, int16_t* photometric);
VEMRAK_API VemrakBitmap* mtLoadPNGImage(VemrakSession session, const char* path, int16_t* photometric);
VEMRAK_API VemrakBitmap* vkLoadPNGImage(const char* path, int16_t* photometric);
VEMRAK_API VemrakBitmap* mtLoadGIFImage(VemrakSession session, const char* path, void* unused);
VEMRAK_API VemrakBitmap* vkLoadGIFImage(const char* path, void* unused);

/*
 * A preview of what the default session would scan: a new bitmap, freed as a loader's is, after gamma correction,
 * thresholding, inversion and filters. `pass` is 5 for the scan of rows and 10 for that of columns. NULL on failure.
 */
VEMRAK_API VemrakBitmap* vkDemoHelperA(const VemrakBitmap* bitmap, int16_t photometric, int16_t pass);

/* Frees a block that the library has handed over. Returns 0. */
VEMRAK_API int vkLibBarCodeFree(void* block);

/*
 * The pages of a TIFF file; 0 when it cannot be opened. Switches the default session to UTF-8 paths. When the chain of
 * pages breaks, the pages before the break, and vkGetLastError gives VEMRAK_WARNING_DAMAGED_DOCUMENT.
 */
VEMRAK_API int vkGetTIFPageCount(const char* path);

/* Writes a bitmap dump: the 32-byte record and the rows, the bottom one first. Returns 1, or 0 on failure. */
VEMRAK_API int vkSaveBitmap(VemrakBitmapHandle bitmap, const char* path);

/* Writes a packed DIB with a 40-byte header as a BMP file, and fills in its biSizeImage. Returns 1, or 0 on failure. */
VEMRAK_API int vkSaveDIBtoBMP(VemrakGlobalHandle dib, const char* path);

/* ---- Helpers ---------------------------------------------------------------------------------------------------- */

/* Turns full-ASCII Code 39 into plain text in place and returns its length. An invalid text gives 0 and stays. */
VEMRAK_API int16_t vkConvertCode39Extended(char* text);

/* Stores a folder that nothing in the library uses. Returns 1. */
VEMRAK_API int vkSetTempFolder(const char* folder);

/* Always 4. */
VEMRAK_API int getFunctionalityLevel(void);

/*
 * Opens a file with its associated program, in the file's folder, and does not wait: through the shell on Windows,
 * where `window` is the owner's HWND, and with xdg-open elsewhere. Returns 0 whatever comes of it.
 */
VEMRAK_API int MySystem(void* window, void* unused, const char* path);

/*
 * Loads a COM server and calls its DllRegisterServer. Returns 0, or after a warning to the user: -1 OLE did not start,
 * -2 the library did not load, -3 it has no such function, -4 the function failed.
 */
VEMRAK_API int RegisterOCX(void* unused1, void* unused2, const char* path);

#ifdef __cplusplus
}
#endif

#endif /* VEMRAK_BARCODE_H */
