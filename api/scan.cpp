// The exported foreground scans.
#include <string>

#include "api/scan_routes.h"
#include "engine/helpers.h"
#include "platform/utf16.h"

using namespace vemrak;

namespace {

// The session belongs to a background scan until that has been collected, and no scan may share it with that one; a
// refusal changes nothing else.
template <typename Route>
int16_t run_foreground_scan(BarcodeInstance& session, Route&& route) noexcept {
    // The route runs only when the session is free, so the exported functions put all work on the
    // engine inside their lambdas. As this function is noexcept, an exception that got out of
    // run_scan would end the process and not pass into the host's code.
    if (!has_background_scan(session)) return run_scan(session, route);
    session.lastError = VEMRAK_ERROR_BACKGROUND_EXISTS;
    return kGeneralFailure;
}

std::string to_utf8(const VemrakUtf16* text) {
    std::u16string units;
    // Units are copied one by one because VemrakUtf16 need not be the same type as char16_t.
    // Conversion waits for the whole string, so that surrogate pairs stay together. A null text
    // gives an empty string, which mtScanFile refuses as it refuses a null path.
    for (; text && *text != 0; ++text) units += static_cast<char16_t>(*text);
    return platform::utf16_to_utf8(units);
}

}  // namespace

int16_t mtScanBarCode(VemrakSession session, const char* path) {
    return run_foreground_scan(*session, [&] { return mtScanFile(*session, path); });
}

int16_t vkScanBarCode(const char* path) {
    return mtScanBarCode(default_session(), path);
}

int16_t mtScanBarCodeW(VemrakSession session, const VemrakUtf16* path) {
    // The temporary UTF-8 string lives until the end of the full expression, so the pointer holds
    // for the whole of mtScanFile. Converting inside the lambda also means that a refused call
    // converts nothing.
    return run_foreground_scan(*session, [&] { return mtScanFile(*session, to_utf8(path).c_str()); });
}

int16_t vkScanBarCodeW(const VemrakUtf16* path) {
    return mtScanBarCodeW(default_session(), path);
}

int16_t mtScanBarCodeFromString(VemrakSession session, const void* bytes, size_t length) {
    return run_foreground_scan(*session, [&] { return scan_memory(*session, bytes_at(bytes, length)); });
}

int16_t mtScanBarCodeFromHandle(VemrakSession session, int descriptor, const char* type) {
    return run_foreground_scan(*session, [&] { return VKReadBarCodeFromHandle(*session->engine, descriptor, type); });
}

int16_t mtScanBarCodeFromBitmap(VemrakSession session, VemrakBitmapHandle bitmap) {
    return run_foreground_scan(*session, [&] { return scan_bitmap_handle(*session, bitmap); });
}

int16_t vkScanBarCodeFromBitmap(VemrakBitmapHandle bitmap) {
    return mtScanBarCodeFromBitmap(default_session(), bitmap);
}

int16_t mtScanBarCodeFromBitmapA(VemrakSession session, int bmType, int bmWidth, int bmHeight, int bmWidthBytes,
                                 int bmPlanes, int bmBitsPixel, const void* bmBits) {
    // The record only borrows the host's pixels. The const_cast is there because bmBits is not a
    // pointer to const; scan_bitmap_record has the engine scan a copy of the image. The scan ends
    // before this function returns, so the lambda may hold the record by reference.
    const VemrakBitmap record = {.bmType = bmType,
                                 .bmWidth = bmWidth,
                                 .bmHeight = bmHeight,
                                 .bmWidthBytes = bmWidthBytes,
                                 .bmPlanes = static_cast<uint16_t>(bmPlanes),
                                 .bmBitsPixel = static_cast<uint16_t>(bmBitsPixel),
                                 .bmBits = const_cast<void*>(bmBits)};
    return run_foreground_scan(*session, [&] { return scan_bitmap_record(*session, record); });
}

int16_t mtScanBarCodeFromDIB(VemrakSession session, VemrakGlobalHandle dib) {
    return run_foreground_scan(*session, [&] { return mtScanDib(*session, dib); });
}

int16_t vkScanBarCodeFromDIB(VemrakGlobalHandle dib) {
    return mtScanBarCodeFromDIB(default_session(), dib);
}

int16_t mtScanBarCodeFromBitmapDump(VemrakSession session, const char* path) {
    return run_foreground_scan(*session, [&] { return scan_bitmap_dump(*session, path); });
}

int16_t vkScanBarCodeFromBitmapDump(const char* path) {
    return mtScanBarCodeFromBitmapDump(default_session(), path);
}

int mtSetPDFTool(VemrakSession session, const char* name) {
    // Null or a name other than these two returns 0 and leaves the current tool as it was. An
    // accepted name is kept as the host spelled it.
    if (!name || (vemrakStricmp(name, "verypdf") != 0 && vemrakStricmp(name, "informatik") != 0)) return 0;
    return guarded(0, [&] {
        session->pdfTool = name;
        return 1;
    });
}

int vkSetPDFTool(const char* name) {
    return mtSetPDFTool(default_session(), name);
}

const char* mtGetPDFTool(VemrakSession session) {
    // The pointer leads into the session's own string and may dangle after the next mtSetPDFTool
    // that succeeds.
    return session->pdfTool.c_str();
}

const char* vkGetPDFTool() {
    return mtGetPDFTool(default_session());
}
