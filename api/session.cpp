/*
 * Creates and destroys sessions, keeps the one library record, and turns a scan's outcome into the
 * codes that the error getters return. Loading builds the library record around a default session,
 * which the exports without a session argument use, and unloading takes it down unless a
 * background scan still runs. After a scan, mtFinishScan weighs the stored count against the
 * engine's own error, time-out and warning, and settles lastError and lastWinError. The exports at
 * the end wrap this for hosts.
 */
#include "api/session.h"

#include "engine/pixel_memory.h"
#include "engine/progress.h"
#include "engine/time_out.h"
#include "engine/workers.h"
#include "input/pdf/pdfium_library.h"
#include "input/tiff_open.h"
#include "platform/files.h"
#include "platform/libraries.h"
#include "platform/lifetime.h"
#include "platform/messages.h"

namespace vemrak {
namespace {

// Set as the last step of start_library, so it stays null after a failed start; on_library_unload
// relies on that.
BarcodeLibrary* theLibrary = nullptr;

// The path of a file in this library's folder; empty when there is no such file.
std::string file_beside_library(const char* name) {
    std::string path = platform::module_folder() + name;
    if (platform::module_folder().empty() || !platform::file_exists(path.c_str(), true)) path.clear();
    return path;
}

std::unique_ptr<BarcodeInstance> create_session() {
    auto session = std::make_unique<BarcodeInstance>();
    session->engine = _vk_create_barcode_state();
    // The null reaches start_library, which then fails the load, or mtCreateBarcodeInstance, whose
    // host gets a null session.
    if (!session->engine) return nullptr;
    session->engine->engine.PdfiumPath = file_beside_library(platform::kPdfiumFileNames.back());
    session->engine->engine.FilePathEncoding = 1;
    // Without this the cache would keep its own initial values, such as a PdfDpi of 0, instead of
    // the engine's.
    mtRefreshSessionCache(*session);
    return session;
}

bool start_library() {
    // The unique_ptr owns the record until the release below, so an early return or an exception
    // frees it.
    auto started = std::make_unique<BarcodeLibrary>();
    started->defaultSession = create_session();
    if (!started->defaultSession) return false;

    // Kept loaded, so that the operations of the Debenu back-end do not each pay for loading it.
    const std::string debenu = file_beside_library(platform::kDebenuFileName);
    if (!debenu.empty()) platform::load_library(debenu.c_str());

    pdfiumStartup();
    theLibrary = started.release();
    return true;
}

}  // namespace

bool platform::on_library_load() noexcept {
    return guarded(false, start_library);
}

void platform::on_library_unload() noexcept {
    if (!theLibrary) return;
    BarcodeInstance& session = *theLibrary->defaultSession;
    if (has_background_scan(session)) {
        // Its thread cannot be waited for here, so it keeps everything that it may still touch.
        _vk_abort_scan(*session.engine);
        // The record stays allocated and theLibrary stays set. Deleting it would also destroy a
        // joinable std::thread, which ends the process through std::terminate.
        return;
    }
    // Has to come before the delete, which frees the engine passed here.
    _vk_abandon_workers(*session.engine);
    vemrakTifSetMessageHandlers(false);
    delete theLibrary;
    theLibrary = nullptr;
    free_spare_pixels();
}

BarcodeLibrary& library() {
    return *theLibrary;
}

void mtRefreshSessionCache(BarcodeInstance& session) {
    const EngineSettings& settings = session.engine->engine;
    // The whole record is replaced, so what a BMP or DIB scan put into the first two fields goes
    // too. It is built in full before the assignment, so a failed copy of the password leaves the
    // old cache as it was.
    session.cached = {.BitmapResolution = settings.BitmapResolution,
                      .Photometric = settings.Photometric,
                      .PdfDpi = settings.PdfDpi,
                      .PdfBpp = settings.PdfBpp,
                      .PdfLocking = settings.PdfLocking,
                      .PdfMaxMem = settings.PdfMaxMem,
                      .PdfImageExtractOptions = settings.PdfImageExtractOptions,
                      .PdfImageRasterOptions = settings.PdfImageRasterOptions,
                      .UsePdfiumDirect = settings.UsePdfiumDirect != 0,
                      .PdfPassword = settings.PdfPassword};
}

BarcodeState& default_engine_with_utf8_paths() {
    BarcodeInstance& session = *default_session();
    session.engine->engine.FilePathEncoding = 1;
    mtRefreshSessionCache(session);
    return *session.engine;
}

void record_error(BarcodeInstance& session, int32_t error) {
    session.lastError = error;
    // Call this right after the failure, as another system call in between may replace the code
    // read here.
    session.lastWinError = platform::last_system_error();
}

void record_shortfall(BarcodeInstance& session, int32_t code) {
    session.lastError = code;
    session.lastWinError = 0;
}

void clear_errors(BarcodeInstance& session) {
    session.lastError = 0;
    session.lastWinError = 0;
}

namespace {

// The codes that tell what a scan's results lack.
bool is_shortfall(int32_t code) {
    return code == VEMRAK_ERROR_PAGE_MEMORY || code == VEMRAK_ERROR_TIME_OUT || code == VEMRAK_WARNING_DAMAGED_DOCUMENT;
}

}  // namespace

// Beside a count, only the splitter leaves a code above 0.
bool record_split_error(BarcodeInstance& session) {
    const int32_t error = vemrakGetLastError(*session.engine);
    if (error > 0) record_error(session, error);
    return error > 0;
}

// With a count, the first cause found wins, because lastError holds a single code: a count of 3
// with both a page out of memory and a time-out leaves VEMRAK_ERROR_PAGE_MEMORY. When no cause
// applies, lastError keeps its value, so a scan has to clear it beforehand.
void mtFinishScan(BarcodeInstance& session) {
    if (session.count >= 0) {
        if (record_split_error(session)) return;
        if (vemrakGetLastError(*session.engine) == kOutOfMemory) {
            record_shortfall(session, VEMRAK_ERROR_PAGE_MEMORY);
        } else if (time_out_occurred(*session.engine)) {
            record_shortfall(session, VEMRAK_ERROR_TIME_OUT);
        } else if (vemrakGetLastWarning(*session.engine) == VEMRAK_WARNING_DAMAGED_DOCUMENT) {
            record_shortfall(session, VEMRAK_WARNING_DAMAGED_DOCUMENT);
        }
    } else if (session.count == kOutOfMemory) {
        record_error(session, VEMRAK_ERROR_OUT_OF_MEMORY);
    } else {
        // What an older scan's results lacked is no cause of this failure.
        int32_t error = session.lastError;
        if (is_shortfall(error)) error = 0;
        if (error == 0) error = vemrakGetLastError(*session.engine);
        // A code that the route left itself comes first, then the engine's; the last resort
        // ensures that a negative count never goes with a code of 0.
        record_error(session, error != 0 ? error : VEMRAK_ERROR_SCAN_FAILED);
    }
}

}  // namespace vemrak

using namespace vemrak;

VemrakSession mtCreateBarcodeInstance() {
    // Ownership passes to the host, which gives it back through mtDestroyBarcodeInstance.
    return guarded<VemrakSession>(nullptr, [] { return create_session().release(); });
}

void mtDestroyBarcodeInstance(VemrakSession session) {
    // A host should have collected its background scan. One that has not is spared a crash.
    if (session && has_background_scan(*session)) {
        _vk_abort_scan(*session->engine);
        // The thread uses the engine until it ends, so the join has to come before the delete; the
        // abort above shortens the wait.
        session->background.thread.join();
    }
    delete session;
}

int32_t mtGetLastError(VemrakSession session) {
    return session->lastError;
}

int32_t vkGetLastError() {
    return mtGetLastError(default_session());
}

uint32_t mtGetLastWinError(VemrakSession session) {
    return session->lastWinError;
}

int32_t vkGetLastWinError() {
    return vkGetLastError();
}

int32_t mtGetLastWarning(VemrakSession session) {
    return vemrakGetLastWarning(*session->engine);
}
