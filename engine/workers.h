#pragma once

#include <cstdint>
#include <functional>

#include "engine/bitmap.h"

namespace vemrak {

struct BarcodeState;

// The pages that one thread scans: first, first + step, and so on. 1-based.
struct PageShare {
    int32_t first = 1;
    int32_t step = 1;
};

// Opens the source and scans a share of its pages into the given state, until scan_stopped holds or a page fails.
// Returns a negative number for a failure. Runs on several threads at once, each with a state of its own that has
// PageLoopActive set and a copy of `source`. It may throw std::bad_alloc.
using PageLoop = std::function<int(BarcodeState& state, PageShare share)>;

// Whether a document of `source.pageCount` pages is to be shared among threads.
bool _vk_use_page_threads(const BarcodeState& state);

// Starts the threads that the scan of `state.source` will hand work to, on page threads or not, ahead of the work: a
// thread that a busy one starts may wait milliseconds for a processor, while one that waits for work wakes at once.
void _vk_ready_workers(BarcodeState& state, bool pageThreads) noexcept;

// A whole scan of the document on the calling thread and the page workers, from vemrakResultsInit to
// vemrakCreateResults. Returns the number of barcodes, or -1 with the cause in `lastError`.
int _vk_scan_pages_threaded(BarcodeState& state, const PageLoop& loop) noexcept;

bool _vk_use_direction_threads(const BarcodeState& state);

using PassFunction = void (*)(BarcodeState& state);
using WorkerJob = std::function<void(BarcodeState& clone)>;

// Runs `horizontal` on a worker and `vertical` here, and merges what they found. False, with neither run, when the
// worker cannot be started. Throws std::bad_alloc when either pass does.
bool _vk_scan_directions_threaded(BarcodeState& state, PassFunction horizontal, PassFunction vertical);

// How many band workers each pass of the page under scan may share its lines with, beside its own thread: none with
// fewer than four threads for the page, and otherwise as many as take half of them.
int _vk_band_workers(const BarcodeState& state);

// Hands `job` to band worker `index` of `state`, reused from page to page, once it has done the one before. Its clone
// has the settings, source and page of `state`, no results, and then what `prepare` gives it on this thread. False,
// with neither run, when the worker cannot be started or `prepare` runs out of memory. A std::bad_alloc that `job` lets
// out aborts the scan.
bool _vk_start_band_worker(BarcodeState& state, int index, const WorkerJob& prepare, WorkerJob job);

// How many parts work on the whole page under scan is worth sharing in: one for each of the page's threads that would
// wait meanwhile, which are its pass's band workers and, while the horizontal pass does not run beside it, that pass's
// threads too. One for a small page, which is done sooner than the helpers wake, or while a trace is written, whose
// lines must come in their order.
int _vk_parts_of_page(BarcodeState& state);

// The same for work on `bitmap`, the page on its way to be the one under scan.
int _vk_parts_of(BarcodeState& state, const BarcodeBitmap& bitmap);

// Work that falls into parts, each done with a state of its own: `state` itself, or the clone of a helper, which has
// the settings, source and page of `state` and no results.
using SharedWork = std::function<void(BarcodeState& own, int part, int parts)>;

// Does parts 0 up to `parts` of `work`, here and on as many of the helpers that _vk_parts_of_page counts as are less
// than `parts`, and returns when all are done. Throws std::bad_alloc, once all have stopped, when a part ran out of
// memory.
void _vk_share_work(BarcodeState& state, int parts, const SharedWork& work);

// For unloading the library: destroying the state will neither wake its workers nor wait for them.
void _vk_abandon_workers(BarcodeState& state);

}  // namespace vemrak
