/*
 * Takes a source as a path, bytes, a descriptor or a page callback and sends it to the scan that
 * suits its kind. begin_source has to run before the scan, as it resets the source and the results
 * of the state. JPEG and PNG hold one page and share scan_single_page, which loads, scans and
 * creates the results; TIFF and PDF have scans of their own, and callbacks feed scan_document.
 * Kinds that an entry does not support give kGeneralFailure.
 */
#include "input/entries.h"

#include "engine/page_scan.h"
#include "engine/results.h"
#include "engine/state.h"
#include "engine/workers.h"
#include "input/jpeg_loader.h"
#include "input/page_loop.h"
#include "input/pdf/pdf_scan.h"
#include "input/png_loader.h"
#include "input/tiff_scan.h"

namespace vemrak {
namespace {

// `caller` heads the lines of the trace. The workers are made ready while `load` decodes the page.
template <typename Load>
int scan_single_page(BarcodeState& state, const Load& load, const char* caller) {
    _vk_ready_workers(state, false);
    const std::optional<LoadedPage> page = load();
    // Leaves before the scan, so no results are created for a page that could not be loaded.
    if (!page) return fail_with(state, kGeneralFailure);
    VK_TRACE(state, "%s: Call vemrakScanBarcodeFromBitmap\n", caller);
    // The page owns the bitmap and must live through the scan; it is released when this function
    // returns.
    const int found = vemrakScanBarcodeFromBitmap(state, page->image.bitmap, page->resolution, page->photometric);
    VK_TRACE(state, "%s: Call vemrakFreeBitmap\n", caller);
    VK_TRACE(state, "%s: End\n", caller);
    // Results are created whatever the scan found, and a failure here replaces the count.
    return vemrakCreateResults(state) < 0 ? kGeneralFailure : found;
}

int _vemrakScanBarcodeFromJPEG(BarcodeState& state, const char* path) {
    VK_TRACE(state, "_vemrakScanBarcodeFromJPEG: Call vemrakLoadJPEGImage for file %s\n", path);
    // Capturing by reference is enough, because scan_single_page calls the loader before it
    // returns.
    const auto load = [&] { return vemrakLoadJPEGFile(state, path); };
    return scan_single_page(state, load, "_vemrakScanBarcodeFromJPEG");
}

int _vemrakScanBarcodeFromJPEG(BarcodeState& state, Bytes bytes) {
    VK_TRACE(state, "_vemrakScanBarcodeFromJPEG: Call vemrakLoadJPEGImage for data\n");
    const auto load = [&] { return vemrakLoadJPEGImage(state, bytes, RowOrder::kBottomUp); };
    return scan_single_page(state, load, "_vemrakScanBarcodeFromJPEG");
}

int _vemrakScanBarcodeFromPNG(BarcodeState& state, const char* path) {
    VK_TRACE(state, "_vemrakScanBarcodeFromPNG: Call vemrakLoadPNGImage %s\n", path);
    const auto load = [&] { return vemrakLoadPNGFile(state, path); };
    return scan_single_page(state, load, "_vemrakScanBarcodeFromPNG");
}

int _vemrakScanBarcodeFromPNGMemory(BarcodeState& state, Bytes bytes) {
    VK_TRACE(state, "_vemrakScanBarcodeFromPNG: Call vemrakLoadPNGImage %s\n", "for data");
    const auto load = [&] { return vemrakLoadPNGImage(state, bytes); };
    return scan_single_page(state, load, "_vemrakScanBarcodeFromPNG");
}

// A page that was rendered into a file of its own is known by the name of its document.
std::string_view source_name(const EngineSettings& settings, std::string_view path) {
    // Both the setting and a name are needed; otherwise the path is used. The view owns nothing,
    // so the text behind it has to outlive its use.
    return settings.PdfRenderedImage && settings.UserFileName ? *settings.UserFileName : path;
}

PageReader callback_reader(BarcodeState& state, const PageCallbacks& callbacks) {
    // The reader keeps references to the state and the callbacks, not copies, so both must exist
    // for as long as it is called.
    return [&](int32_t index) {
        // The index counts from 0 and the callback's pages from 1, so index 0 asks for page 1.
        std::optional<LoadedPage> page = callbacks.getPageFunc(state, index + 1);
        VK_TRACE(state, "Call back complete, bOneIsBlack = %d\n", page ? page->photometric : 1);
        // The missing page is still returned as empty; the error is noted in the state that this
        // reader was made for.
        if (!page) state.lastError = kGeneralFailure;
        return page;
    };
}

}  // namespace

void begin_source(BarcodeState& state, std::string_view name) {
    // The whole structure is replaced, and members not listed return to their defaults. The name
    // must therefore be set afterwards, or it would be lost.
    state.source = {.pageCount = 1, .startClock = Clock::now()};
    vemrakResultsInit(state);
    state.source.fileName = name.substr(0, kMaxPathLength);
}

int VKReadBarCode(BarcodeState& state, const char* path, const char* type) {
    // A type named by the caller outweighs the path.
    return VKReadBarCode(state, path, type ? kind_of_type(type) : kind_of_path(path));
}

int VKReadBarCode(BarcodeState& state, const char* path, FileKind kind) {
    VK_TRACE(state, "VKReadBarCode: Start\n");
    flush_trace(state.trace);
    // The path becomes a string_view here, so it must not be null.
    begin_source(state, source_name(state.engine, path));
    switch (kind) {
        case FileKind::kJpeg:
            return _vemrakScanBarcodeFromJPEG(state, path);
        case FileKind::kPng:
            return _vemrakScanBarcodeFromPNG(state, path);
        case FileKind::kPdf:
            return vemrakScanBarcodeFromPDF(state, {.path = path});
        case FileKind::kGif:
            return kGeneralFailure;
        // Kinds without a case of their own are tried as TIFF; only GIF is refused outright.
        default:
            return vemrakScanBarcodeFromFileTif(state, path);
    }
}

int VKReadBarCodeFromMemory(BarcodeState& state, Bytes bytes) {
    VK_TRACE(state, "VKReadBarCode: Start\n");
    flush_trace(state.trace);
    begin_source(state, "");
    // With no name to go by, the bytes decide. Unlike with a path, an unrecognised kind fails here
    // and is not tried as TIFF.
    switch (mtDetectFileType(bytes)) {
        case FileKind::kTiff:
            return vemrakScanBarcodeFromPtrTif(state, bytes);
        case FileKind::kJpeg:
            return _vemrakScanBarcodeFromJPEG(state, bytes);
        case FileKind::kPng:
            return _vemrakScanBarcodeFromPNGMemory(state, bytes);
        case FileKind::kPdf:
            return vemrakScanBarcodeFromPDF(state, {.bytes = bytes});
        default:
            return kGeneralFailure;
    }
}

int VKReadBarCodeFromHandle(BarcodeState& state, int descriptor, const char* type) {
    // Comes before begin_source, so a call without a type leaves the state as it was.
    if (!type) return kGeneralFailure;
    begin_source(state, "");
    const FileKind kind = kind_of_type(type);
    // These kinds are refused only after begin_source, so the previous source has already been
    // replaced in the state.
    if (kind == FileKind::kJpeg || kind == FileKind::kPng || kind == FileKind::kGif) return kGeneralFailure;
    return vemrakScanBarcodeFromFdTif(state, descriptor);
}

int VKReadBarCodeFromCallBack(BarcodeState& state, std::string_view name, const PageCallbacks& callbacks,
                              int32_t pageCount) {
    VK_TRACE(state, "VKReadBarCodeFromCallBack: Start\n");
    VK_TRACE(state, "VKReadBarCodeFromCallBack: Call vemrakInitResults\n");
    flush_trace(state.trace);
    begin_source(state, name);
    // The reader is made for the state handed in as `own`, not for the outer one, so a page that
    // fails sets lastError there. The callbacks are shared by reference and have to stay valid
    // throughout the scan.
    const auto open = [&](BarcodeState& own) { return callback_reader(own, callbacks); };
    return scan_document(state, {.pageCount = pageCount, .open = open, .splitFunc = callbacks.splitFunc});
}

}  // namespace vemrak
