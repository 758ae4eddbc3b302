/*
 * Carries the state of a scan between the threads that do the work and those that watch or stop
 * it. Counts and flags are atomics that need no lock, while the latest barcode holds a string and
 * is touched only under `latestLock`.
 */
#include "engine/progress.h"

#include <algorithm>

#include "engine/record.h"
#include "engine/state.h"

namespace vemrak {

void _vk_abort_scan(BarcodeState& state) {
    state.progress->abortRequested = true;
}

void _vk_withdraw_abort(BarcodeState& state) {
    state.progress->abortRequested = false;
}

bool scan_stopped(const BarcodeState& state) {
    return state.progress->abortRequested || state.progress->abortFlag;
}

// Both abort flags are left as they are, so an abort requested before the scan starts still holds.
void _vk_reset_worker_results(BarcodeState& state) {
    ScanProgress& progress = *state.progress;
    progress.pagesScanned = 0;
    progress.foundCount = 0;
    const std::lock_guard lock(progress.latestLock);
    progress.latest.reset();
}

void publish_barcode(BarcodeState& state, const BarcodeRecord& record) {
    ScanProgress& progress = *state.progress;
    const std::lock_guard lock(progress.latestLock);
    // Pages may finish out of order: a barcode of page 3 does not replace one of page 5, but a
    // later one of page 5 does.
    if (!progress.latest || record.page >= progress.latest->page) progress.latest = {record.value, record.page};
    ++progress.foundCount;
}

void publish_scanned_page(BarcodeState& state) {
    state.progress->pageCount = state.source.pageCount;
    ++state.progress->pagesScanned;
}

int barcodes_found_so_far(const BarcodeState& state) {
    return state.progress->foundCount;
}

int percent_scanned(const BarcodeState& state) {
    const int64_t scanned = state.progress->pagesScanned;
    // The page count is 0 until the first page is published, and must not divide.
    const int64_t pages = std::max(state.progress->pageCount.load(), 1);
    return static_cast<int>(std::min<int64_t>(scanned * 100 / pages, 100));
}

std::optional<LatestBarcode> _vk_latest_bar_code(const BarcodeState& state) {
    const std::lock_guard lock(state.progress->latestLock);
    return state.progress->latest;
}

}  // namespace vemrak
