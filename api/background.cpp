// Scans that run on a thread of their own while the host polls.
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "api/scan_routes.h"
#include "engine/progress.h"

using namespace vemrak;

namespace {

bool refuse_second_scan(BarcodeInstance& session) {
    if (has_background_scan(session)) session.lastError = VEMRAK_ERROR_BACKGROUND_EXISTS;
    return has_background_scan(session);
}

bool lacks_background_scan(BarcodeInstance& session) {
    if (!has_background_scan(session)) session.lastError = VEMRAK_ERROR_NO_BACKGROUND;
    return !has_background_scan(session);
}

void reset_counts(BarcodeInstance& session) {
    clear_errors(session);
    session.exitCode = 0;
    session.count = 0;
    session.background.latestPage = 0;
    _vk_reset_worker_results(*session.engine);
}

// `route` goes to the new thread, so it must own what it needs.
template <typename Route>
int start_thread(BarcodeInstance& session, Route route) {
    std::packaged_task<void()> scan([&session, route = std::move(route)] { run_scan(session, route); });
    session.background.finished = scan.get_future();
    session.background.thread = std::thread(std::move(scan));
    return 0;
}

template <typename Start>
int try_start(BarcodeInstance& session, Start&& start) {
    if (guarded(-1, start) == 0) return 0;
    session.lastError = VEMRAK_ERROR_THREAD_START;
    return -1;
}

// An abort outlives the start of a scan, so that an early one is not lost. It ends here, with the scan.
void collect(BarcodeInstance& session) {
    session.background.thread.join();
    _vk_withdraw_abort(*session.engine);
}

}  // namespace

int mtScanBarCodeInBackground(VemrakSession session, const char* path) {
    if (refuse_second_scan(*session)) return -1;
    reset_counts(*session);
    if (!path || std::strlen(path) > kMaxPathLength) {
        session->lastError = VEMRAK_ERROR_UNREADABLE;
        return -1;
    }
    return try_start(*session, [&] {
        return start_thread(*session,
                            [session, file = std::string(path)] { return mtScanFile(*session, file.c_str()); });
    });
}

int vkScanBarCodeInBackground(const char* path) {
    return mtScanBarCodeInBackground(default_session(), path);
}

int mtScanBarCodeFromStringInBackground(VemrakSession session, const void* bytes, size_t length) {
    if (refuse_second_scan(*session)) return -1;
    reset_counts(*session);
    return try_start(*session, [&] {
        return start_thread(*session, [=] { return scan_memory(*session, bytes_at(bytes, length)); });
    });
}

int mtScanBarCodeWait(VemrakSession session, int milliseconds) {
    if (lacks_background_scan(*session)) return 0;
    try {
        const std::chrono::milliseconds limit(milliseconds);
        if (milliseconds >= 0 && session->background.finished.wait_for(limit) != std::future_status::ready) return 1;
        collect(*session);
        return 0;
    } catch (const std::system_error& failure) {
        session->lastError = VEMRAK_ERROR_SCAN_FAILED;
        session->lastWinError = static_cast<uint32_t>(failure.code().value());
        return -1;
    }
}

int vkScanBarCodeWait(int milliseconds) {
    return mtScanBarCodeWait(default_session(), milliseconds);
}

int mtScanBarCodeAbort(VemrakSession session) {
    if (lacks_background_scan(*session)) return -1;
    _vk_abort_scan(*session->engine);
    return 0;
}

int vkScanBarCodeAbort() {
    return mtScanBarCodeAbort(default_session());
}

int mtGetBarCodeCount(VemrakSession session) {
    return barcodes_found_so_far(*session->engine);
}

int vkGetBarCodeCount() {
    return mtGetBarCodeCount(default_session());
}

int mtGetProgress(VemrakSession session) {
    return percent_scanned(*session->engine);
}

int vkGetProgress() {
    return mtGetProgress(default_session());
}

int mtGetScanExitCode(VemrakSession session) {
    return session->exitCode;
}

int vkGetScanExitCode() {
    return mtGetScanExitCode(default_session());
}
