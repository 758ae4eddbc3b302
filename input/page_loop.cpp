#include "input/page_loop.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/page_scan.h"
#include "engine/progress.h"
#include "engine/results.h"
#include "engine/scoped_value.h"
#include "engine/state.h"
#include "engine/workers.h"

namespace vemrak {
namespace {

// What the scan went on without, on whichever thread.
struct SkippedPage {
    std::mutex lock;
    int32_t page = -1;  // the highest that any thread has skipped, so that the outcome does not depend on their number
    int32_t error = 0;
    bool memoryRanOut = false;  // for a page, or for a step of one
};

void note_memory_shortage(BarcodeState& state, SkippedPage& skipped) {
    state.lastError = 0;  // the pages after start without it, and the document ends with it
    const std::lock_guard guard(skipped.lock);
    skipped.memoryRanOut = true;
}

void skip_page(BarcodeState& state, SkippedPage& skipped, int32_t error) {
    VK_TRACE(state, "vemrakScanBarcodeFromFileTif B: Skip page due to error %d\n", error);
    state.lastError = 0;
    if (error == kOutOfMemory) {
        note_memory_shortage(state, skipped);  // which does not make the document a damaged one
    } else {
        leave_warning(state, VEMRAK_WARNING_DAMAGED_DOCUMENT);
    }
    const std::lock_guard guard(skipped.lock);
    if (state.source.page < skipped.page) return;
    skipped.page = state.source.page;
    skipped.error = error;
}

bool page_is_wanted(const BarcodeState& state) {
    return std::ranges::any_of(state.blocks, [&](const BarcodeSettings& block) { return block_applies(state, block); });
}

bool has_found_enough(const BarcodeState& state) {
    return state.blocks.front().MultipleRead == 0 && !scan_results(state).empty();
}

// A back-end's own code, such as 5004, stays in `lastError` and never passes for a count.
int load_failure(BarcodeState& state) {
    if (state.lastError == 0) state.lastError = kGeneralFailure;
    return state.lastError < 0 ? state.lastError : kGeneralFailure;
}

int scan_page(BarcodeState& state, const PageReader& read) {
    select_first_block(state);
    state.source.startClock = Clock::now();
    const std::optional<LoadedPage> page = read(state.source.page);
    if (!page) return load_failure(state);
    VK_TRACE(state, "Before calling vemrakScanBarcodeFromBitmap\n");
    const int found = vemrakScanBarcodeFromBitmap(state, page->image.bitmap, page->resolution, page->photometric);
    VK_TRACE(state, "After calling vemrakScanBarcodeFromBitmap\n");
    return found;
}

int scan_share(BarcodeState& state, const Document& document, PageShare share, SkippedPage& skipped) {
    const PageReader read = document.open(state);
    if (!read) return load_failure(state);

    for (int32_t page = share.first - 1; page < document.pageCount; page += share.step) {
        if (scan_stopped(state) || has_found_enough(state)) break;
        state.source.page = page;
        if (!page_is_wanted(state)) continue;

        const int found = scan_page(state, read);
        // What several threads have no memory for, one may have: that failure makes the engine start again alone.
        const bool memoryRanOut = found == kOutOfMemory || (found >= 0 && state.lastError == kOutOfMemory);
        if (memoryRanOut && share.step > 1) return kOutOfMemory;
        if (found >= 0) {
            if (memoryRanOut) note_memory_shortage(state, skipped);
            if (document.afterPage) document.afterPage(state, found);
        } else if (document.skipsBadPages) {
            skip_page(state, skipped, found);
        } else {
            return found;
        }
    }
    return 0;
}

int scan_on_this_thread(BarcodeState& state, const PageLoop& loop) {
    vemrakResultsInit(state);
    int outcome = 0;
    try {
        outcome = loop(state, PageShare{});
    } catch (const std::bad_alloc&) {
        outcome = fail_with(state, kOutOfMemory);
    }
    if (vemrakCreateResults(state) < 0) return kGeneralFailure;
    return outcome < 0 ? outcome : static_cast<int>(scan_results(state).size());
}

}  // namespace

int scan_document(BarcodeState& state, const Document& document) {
    select_first_block(state);
    state.source.pageCount = document.pageCount;
    state.source.multiPage = true;

    // Splitting needs the barcodes of every page, whatever MultipleRead says.
    int16_t& multipleRead = state.blocks.front().MultipleRead;
    const ScopedValue readAll(multipleRead, is_splitting(state) ? 1 : multipleRead);

    SkippedPage skipped;
    const PageLoop loop = [&](BarcodeState& own, PageShare share) { return scan_share(own, document, share, skipped); };
    const bool threaded = document.sharable && _vk_use_page_threads(state);
    _vk_ready_workers(state, threaded);
    const int count = threaded ? _vk_scan_pages_threaded(state, loop) : scan_on_this_thread(state, loop);
    if (document.brokenOff) leave_warning(state, VEMRAK_WARNING_DAMAGED_DOCUMENT);
    if (count >= 0 && skipped.memoryRanOut) state.lastError = kOutOfMemory;

    // After a failure on one thread the pages before it are known. On several, any page may be missing.
    const bool resultsServe = count >= 0 || (!threaded && !document.splitFunc);
    if (document.writesSplitFiles && resultsServe) {
        VK_TRACE(state, "Call vemrakCreateSplitFiles\n");
        const int32_t splitError = vemrakCreateSplitFiles(state, document.splitFunc);
        if (count >= 0 && splitError != 0) state.lastError = splitError;
    }
    return count == 0 && skipped.error != 0 ? fail_with(state, skipped.error) : count;
}

}  // namespace vemrak
