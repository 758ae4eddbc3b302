#include "engine/workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>

#include "engine/pass.h"
#include "engine/progress.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/results.h"
#include "engine/scoped_value.h"
#include "engine/state.h"
#include "engine/worker_slots.h"

namespace vemrak {
namespace {

constexpr size_t kSmallestSharedPage = 256 << 10;

struct ThreadPlan {
    int pageThreads, directionThreads;
    int pageShare;  // the threads that the page under scan may use
};

// A document with too few pages to keep all threads busy gives each page two of them, or a lone page all. A thread of a
// page loop shares them with the others.
ThreadPlan _vk_plan_threads(const BarcodeState& state, bool inPageLoop) {
    static const int processors = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1U));
    const int threads =
        std::min({state.engine.MaxThreads ? int{state.engine.MaxThreads} : processors, processors, kMostThreads});
    if (state.source.pageCount < threads) {
        const int pageThreads = threads / 2;
        return {.pageThreads = pageThreads,
                .directionThreads = threads,
                .pageShare = inPageLoop ? threads / std::max(pageThreads, 1) : threads};
    }
    return {.pageThreads = threads, .directionThreads = 1, .pageShare = 1};
}

ThreadPlan _vk_plan_threads(const BarcodeState& state) {
    return _vk_plan_threads(state, state.engine.PageLoopActive != 0);
}

int band_workers(const ThreadPlan& plan) {
    return plan.pageShare >= 4 ? std::min(plan.pageShare / 2 - 1, kMostBandWorkers) : 0;
}

template <typename Work>
void run_guarded(BarcodeState& state, const Work& work) {
    try {
        work(state);
    } catch (const std::bad_alloc&) {
        state.lastError = kOutOfMemory;
    }
    if (state.lastError != 0) state.progress->abortFlag = true;
}

void _vk_worker_thread(WorkerSlot& slot) {
    std::unique_lock lock(slot.lock);
    for (;;) {
        slot.changed.wait(lock, [&] { return slot.job || slot.stopFlag; });
        if (slot.stopFlag) return;
        lock.unlock();
        run_guarded(*slot.clone, slot.job);
        lock.lock();
        slot.job = nullptr;
        slot.changed.notify_all();
    }
}

void wait_until_idle(WorkerSlot& slot) {
    std::unique_lock lock(slot.lock);
    slot.changed.wait(lock, [&] { return !slot.job; });
}

// The slot with its thread, made on first use. Throws what making them throws.
WorkerSlot& slot_of(BarcodeState& state, int index) {
    std::unique_ptr<WorkerSlot>& slot = state.workers->slots[index];
    if (!slot) {
        auto fresh = std::make_unique<WorkerSlot>();
        fresh->clone = std::make_unique<BarcodeState>();
        fresh->thread = std::thread(_vk_worker_thread, std::ref(*fresh));
        slot = std::move(fresh);
    }
    return *slot;
}

// Hands the job to the thread of slot `index` of `owner`, once `prepare` has had its clone, which takes the settings,
// source and page of `state`. False when that cannot be done.
template <typename Job>
bool start_job(const BarcodeState& state, BarcodeState& owner, int index, Job job, const WorkerJob& prepare) {
    WorkerSlot* slot = nullptr;
    try {
        slot = &slot_of(owner, index);
        wait_until_idle(*slot);  // a band worker may still read the lines of the other pass
        _vk_copy_settings_to_clone(state, *slot->clone);
        clear_results(*slot->clone);
        if (prepare) prepare(*slot->clone);
        const std::lock_guard lock(slot->lock);
        slot->job = std::move(job);
    } catch (const std::exception&) {
        return false;
    }
    slot->changed.notify_all();
    return true;
}

template <typename Job>
bool _vk_start_worker(BarcodeState& state, int index, Job job, const WorkerJob& prepare = nullptr) {
    return start_job(state, state, index, std::move(job), prepare);
}

BarcodeState& wait_for_worker(BarcodeState& state, int index) {
    WorkerSlot& slot = *state.workers->slots[index];
    wait_until_idle(slot);
    return *slot.clone;
}

// Band workers go on to help the other pass once their own is done, and have to be waited for apart.
void wait_for_band_workers(BarcodeState& state) {
    for (int index = kBandSlot; index < kBandSlot + kMostBandWorkers; ++index) {
        if (state.workers->slots[index]) wait_for_worker(state, index);
    }
}

// Waits for the job of a slot and takes over its results, error and warning.
BarcodeState& collect_worker(BarcodeState& state, int index) {
    BarcodeState& clone = wait_for_worker(state, index);
    run_guarded(clone, [&](BarcodeState&) { _vk_merge_worker_results(clone, state); });
    if (clone.lastError) state.lastError = clone.lastError;
    if (clone.lastWarning) leave_warning(state, clone.lastWarning);
    return clone;
}

// The slots that a page scan under `plan` hands work to: the horizontal pass, and the band workers of both passes.
void ready_page_workers(BarcodeState& state, const ThreadPlan& plan) {
    if (plan.directionThreads < 2) return;
    BarcodeState& horizontal = *slot_of(state, kDirectionSlot).clone;
    for (int index = 0; index < band_workers(plan); ++index) {
        slot_of(horizontal, kBandSlot + index);
        slot_of(state, kBandSlot + index);
    }
}

// The thread of a pass that is done reads on in the other pass's lines, where they are read in bands. That is
// nothing the scan needs, and is left out where memory runs short for it. The state it reads them with is made here,
// on a thread that has nothing else to do, rather than while the page waits.
void lend_to_other_pass(BarcodeState& state, BandsBoard& board, PassKind own) noexcept {
    if (_vk_band_workers(state) == 0) return;
    try {
        std::unique_ptr<BarcodeState>& guest = state.workers->guest;
        if (!guest) guest = std::make_unique<BarcodeState>();
        _vk_copy_settings_to_clone(state, *guest);
        clear_results(*guest);
        _vk_help_other_pass(*guest, board, own);
    } catch (const std::bad_alloc&) {
    }
}

// A thread that may take a part of work on the whole page: slot `index` of `owner`.
struct Helper {
    BarcodeState* owner;
    int index;
};

// The threads of the page that wait while the calling one works on the whole page: the band workers of its pass and,
// unless the horizontal pass runs beside it, that pass's thread with its band workers, once they have been made.
std::vector<Helper> page_helpers(BarcodeState& state) {
    const ThreadPlan plan = _vk_plan_threads(state);
    const int bands = band_workers(plan);
    std::vector<Helper> helpers;
    for (int index = 0; index < bands; ++index) helpers.push_back({&state, kBandSlot + index});
    const std::unique_ptr<WorkerSlot>& direction = state.workers->slots[kDirectionSlot];
    if (plan.directionThreads < 2 || state.workers->partnership.partner || !direction) return helpers;
    for (int index = 0; index < bands; ++index) helpers.push_back({direction->clone.get(), kBandSlot + index});
    helpers.push_back({&state, kDirectionSlot});  // last, as the others are slots of its clone
    return helpers;
}

void _vk_scan_pages_interleaved(BarcodeState& state, const PageLoop& loop, PageShare share) {
    const ScopedValue inLoop(state.engine.PageLoopActive, 1);
    if (loop(state, share) < 0 && state.lastError == 0) state.lastError = kGeneralFailure;
}

// Worker i takes pages i, i + n, ...; the calling thread takes n, 2n, ...
void scan_shares(BarcodeState& state, const PageLoop& loop, int threads) {
    const auto shareFrom = [&](int first) {
        return [&loop, share = PageShare{first, threads}](BarcodeState& own) {
            _vk_scan_pages_interleaved(own, loop, share);
        };
    };
    vemrakResultsInit(state);
    int next = 1;
    while (next < threads && _vk_start_worker(state, next, shareFrom(next))) ++next;
    if (next == threads) {
        run_guarded(state, shareFrom(threads));
    } else {
        state.lastError = kGeneralFailure;
        state.progress->abortFlag = true;
    }
    for (int index = 1; index < next; ++index) collect_worker(state, index);
}

void publish_finds(BarcodeState& state, Finds& finds) {
    const std::lock_guard lock(finds.lock);
    for (int i = finds.count; i < found_count_on_page(state); ++i) finds.records.push_back(found_on_page(state, i));
    finds.count = found_count_on_page(state);
}

int count_duplicates(BarcodeState& state, Finds& finds) {
    const std::lock_guard lock(finds.lock);
    return static_cast<int>(std::ranges::count_if(finds.records, [&](const BarcodeRecord& theirs) {
        return std::ranges::any_of(state.results->found, [&](size_t own) {
            return judge_conflict(state, state.results->records[own], theirs) != 0;
        });
    }));
}

// Both threads may have accepted a barcode before either saw the other's.
void keep_to_page_limit(BarcodeState& state) {
    const int limit = state.settings->MaxBarcodesPerPage;
    if (limit <= 0 || found_count_on_page(state) <= limit) return;
    vemrakResultsResolveConflicts(state);
    std::vector<size_t>& found = state.results->found;
    if (std::ssize(found) > limit) found.erase(found.begin(), found.end() - limit);  // the horizontal pass's come last
}

// Wakes every thread of the state and of its clones to end, so that they wind up together rather than in turn, each
// waiting for the one before it to wake.
void ask_to_stop(BarcodeState& state) {
    for (const std::unique_ptr<WorkerSlot>& slot : state.workers->slots) {
        if (!slot) continue;
        {
            const std::lock_guard lock(slot->lock);
            slot->stopFlag = true;
        }
        slot->changed.notify_all();
        ask_to_stop(*slot->clone);
    }
}

}  // namespace

bool _vk_use_page_threads(const BarcodeState& state) {
    return !state.engine.PageLoopActive && state.source.pageCount >= 2 && state.settings->PageNo == 0 &&
           _vk_plan_threads(state).pageThreads > 1;
}

bool _vk_use_direction_threads(const BarcodeState& state) {
    return _vk_plan_threads(state).directionThreads > 1;
}

int _vk_band_workers(const BarcodeState& state) {
    return band_workers(_vk_plan_threads(state));
}

bool _vk_start_band_worker(BarcodeState& state, int index, const WorkerJob& prepare, WorkerJob job) {
    return _vk_start_worker(state, kBandSlot + index, std::move(job), prepare);
}

int _vk_parts_of_page(BarcodeState& state) {
    return _vk_parts_of(state, state.page.bitmap);
}

int _vk_parts_of(BarcodeState& state, const BarcodeBitmap& bitmap) {
    if (state.trace.stream || byte_size(bitmap) < kSmallestSharedPage) return 1;
    return static_cast<int>(page_helpers(state).size()) + 1;
}

void _vk_share_work(BarcodeState& state, int parts, const SharedWork& work) {
    std::atomic<int> next = 0;
    std::atomic<bool> outOfMemory = false;
    const auto takeParts = [&](BarcodeState& own) {
        try {
            for (int part = next++; part < parts; part = next++) work(own, part, parts);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            next = parts;
        }
    };
    const std::vector<Helper> helpers = page_helpers(state);
    const auto job = [&](BarcodeState& clone) { takeParts(clone); };
    const int wanted = std::min(parts - 1, static_cast<int>(helpers.size()));
    int started = 0;
    for (; started < wanted; ++started) {
        const Helper& helper = helpers[static_cast<size_t>(started)];
        if (!start_job(state, *helper.owner, helper.index, job, nullptr)) break;
    }
    takeParts(state);
    for (int i = 0; i < started; ++i) {
        const Helper& helper = helpers[static_cast<size_t>(i)];
        wait_for_worker(*helper.owner, helper.index);
    }
    if (outOfMemory) throw std::bad_alloc();
}

void _vk_ready_workers(BarcodeState& state, bool pageThreads) noexcept {
    try {
        if (!pageThreads) return ready_page_workers(state, _vk_plan_threads(state, false));
        const ThreadPlan plan = _vk_plan_threads(state, true);
        for (int index = 1; index < plan.pageThreads; ++index) ready_page_workers(*slot_of(state, index).clone, plan);
        ready_page_workers(state, plan);
    } catch (const std::exception&) {
        // Whatever is missing is made when it is needed, or the scan does without.
    }
}

int _vk_scan_pages_threaded(BarcodeState& state, const PageLoop& loop) noexcept {
    scan_shares(state, loop, _vk_plan_threads(state).pageThreads);
    if (state.lastError == kOutOfMemory) scan_shares(state, loop, 1);

    ResultStore& store = *state.results;
    sort_by_page(store);
    if (!state.settings->MultipleRead && store.finished.size() > 1) {  // each thread may have found its one barcode
        store.finished.resize(1);
        state.progress->foundCount = 1;
    }
    vemrakCreateResults(state);
    return state.lastError ? kGeneralFailure : found_count(state);
}

bool _vk_scan_directions_threaded(BarcodeState& state, PassFunction horizontal, PassFunction vertical) {
    Finds ownFinds, workerFinds;
    BandsBoard board;
    publish_finds(state, ownFinds);
    const auto job = [&](BarcodeState& clone) {
        const ScopedValue partnership(clone.workers->partnership,
                                      {.own = &workerFinds, .partner = &ownFinds, .board = &board});
        start_readers_on_bitmap(clone);
        horizontal(clone);
        lend_to_other_pass(clone, board, kHorizontalPass);
    };
    if (!_vk_start_worker(state, kDirectionSlot, job)) return false;
    {
        const ScopedValue earlierError(state.lastError, 0);
        {
            const ScopedValue partnership(state.workers->partnership,
                                          {.own = &ownFinds, .partner = &workerFinds, .board = &board});
            run_guarded(state, vertical);
            lend_to_other_pass(state, board, kVerticalPass);
        }
        BarcodeState& worker = collect_worker(state, kDirectionSlot);
        state.page.qrDecoded |= worker.page.qrDecoded;
        wait_for_band_workers(worker);  // before the board goes
        wait_for_band_workers(state);
        if (state.lastError) throw std::bad_alloc();
    }
    keep_to_page_limit(state);
    return true;
}

int found_count_with_partner(BarcodeState& state) {
    Partnership& partnership = state.workers->partnership;
    const int own = found_count_on_page(state);
    if (!partnership.partner) return own;
    if (own != partnership.own->count) publish_finds(state, *partnership.own);
    const int both = own + partnership.partner->count;
    const int limit = state.settings->MaxBarcodesPerPage;
    if (limit != 0 && both >= limit && both != partnership.comparedCount) {
        partnership.comparedCount = both;
        partnership.partnerDuplicates = count_duplicates(state, *partnership.partner);
    }
    return both - partnership.partnerDuplicates;
}

void _vk_abandon_workers(BarcodeState& state) {
    state.workers->abandoned = true;
}

void _vk_stop_workers(BarcodeState& state) {
    if (!state.workers->abandoned) ask_to_stop(state);
    for (std::unique_ptr<WorkerSlot>& slot : state.workers->slots) {
        if (!slot) continue;
        if (state.workers->abandoned) {
            slot.release()->thread.detach();  // it sleeps on, and needs its slot to do so
            continue;
        }
        slot->thread.join();
        slot.reset();
    }
}

}  // namespace vemrak
