// The records behind the exported functions: a session, and what the whole library shares.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/state.h"
#include "input/debenu/debenu_library.h"
#include "vemrak/barcode.h"

namespace vemrak {

// The session's copies of some engine-wide settings. A BMP or DIB scan puts what the image says into the first two.
struct CachedSettings {
    int16_t BitmapResolution = 0;
    int16_t Photometric = 0;
    int16_t PdfDpi = 0;
    int16_t PdfBpp = 0;
    int16_t PdfLocking = 0;
    int16_t PdfMaxMem = 0;
    int16_t PdfImageExtractOptions = 0;
    int16_t PdfImageRasterOptions = 0;
    bool UsePdfiumDirect = true;
    std::string PdfPassword;
};

// Touched by the host's thread alone.
struct BackgroundScan {
    std::thread thread;  // joinable from the start of the scan until a wait collects it
    std::future<void> finished;
    std::string latestValue;  // what the getters last answered for index 0
    int32_t latestPage = 0;
};

}  // namespace vemrak

// What a VemrakSession points to. The atomic fields are shared with the thread of a background scan.
struct BarcodeInstance {
    std::unique_ptr<vemrak::BarcodeState> engine;
    int16_t count = 0;  // of the last scan, or its negative error; the getters see no result beyond it
    vemrak::CachedSettings cached;
    std::string pdfTool = "pdfium";
    vemrak::PdfPageInfo pdfPageInfo;

    std::atomic<int32_t> lastError = 0;
    std::atomic<uint32_t> lastWinError = 0;
    std::atomic<int32_t> exitCode = 0;
    vemrak::BackgroundScan background;
};

namespace vemrak {

struct BarcodeLibrary {
    std::unique_ptr<BarcodeInstance> defaultSession;
    std::string tempFolder;
    std::mutex mutex;  // serialises Debenu page rendering as PdfLocking asks
};

// Valid from the loading of the library to its unloading.
BarcodeLibrary& library();

inline BarcodeInstance* default_session() {
    return library().defaultSession.get();
}

inline bool has_background_scan(const BarcodeInstance& session) {
    return session.background.thread.joinable();
}

// Copies the engine's settings into `cached`. May throw std::bad_alloc.
void mtRefreshSessionCache(BarcodeInstance& session);

// Switches the default session to UTF-8 paths and refreshes its cache, as the helper exports do before they open a
// file.
BarcodeState& default_engine_with_utf8_paths();

// Leaves `error` in the session together with the calling thread's system error.
void record_error(BarcodeInstance& session, int32_t error);

// Leaves a code that tells what a result lacks; no system error goes with it.
void record_shortfall(BarcodeInstance& session, int32_t code);

// What a function that the last error speaks for does first, so that a success leaves no code.
void clear_errors(BarcodeInstance& session);

// After a scan that gave a count: when a split file could not be written, leaves the cause and returns true.
bool record_split_error(BarcodeInstance& session);

// Turns a split file that is missing, a page that did without a step, a time-out, a damaged document or a negative
// `count` into the session's last error.
void mtFinishScan(BarcodeInstance& session);

// The body of an export that may allocate: no exception leaves the library.
template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return static_cast<Result>(body());
    } catch (const std::exception&) {
        return failure;
    }
}

}  // namespace vemrak
