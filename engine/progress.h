#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// How far a scan has come and whether it goes on. Everything here may be called from any thread while a scan runs.
namespace vemrak {

struct BarcodeState;
struct BarcodeRecord;

struct LatestBarcode {
    std::string value;
    int32_t page = 0;  // 0-based
};

struct ScanProgress {
    std::atomic<bool> abortRequested = false;  // by the caller; outlives the start of a scan
    std::atomic<bool> abortFlag = false;       // by the scan: it has its one barcode, or a thread has failed
    std::atomic<bool> timeOutAll = false;
    std::atomic<int32_t> pageCount = 0;
    std::atomic<int32_t> pagesScanned = 0;
    std::atomic<int32_t> foundCount = 0;  // on finished pages

    std::mutex latestLock;
    std::optional<LatestBarcode> latest;
};

// Ends the running scan, or the one about to start, and every later one until _vk_withdraw_abort.
void _vk_abort_scan(BarcodeState& state);
void _vk_withdraw_abort(BarcodeState& state);

// Whether the page loops must end.
bool scan_stopped(const BarcodeState& state);

// Sets the counts to 0 and forgets the latest barcode.
void _vk_reset_worker_results(BarcodeState& state);

void publish_barcode(BarcodeState& state, const BarcodeRecord& record);
void publish_scanned_page(BarcodeState& state);

int barcodes_found_so_far(const BarcodeState& state);
int percent_scanned(const BarcodeState& state);

// The last barcode of the highest page so far.
std::optional<LatestBarcode> _vk_latest_bar_code(const BarcodeState& state);

}  // namespace vemrak
