/*
 * Settles the records of one page and hands them to the list of finished barcodes, from which the
 * accessors at the end read. For each page _vk_finish_scan resolves conflicts, sorts, completes
 * the values and moves the found records to `finished`. The arrays `values` and `types` hold bare
 * pointers into the strings of `finished`, so code that adds to that list empties them first or
 * along with it. vemrakCreateResults therefore has to run last, after merging and sort_by_page.
 */
#include "engine/results.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "engine/progress.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/state.h"

namespace vemrak {
namespace {

constexpr int kRectInPercent = 1;

// Needs at least one found barcode, because the result of max_element is dereferenced. Among equal
// hit counts the one that comes first in `found` stays.
void keep_strongest(ResultStore& store) {
    store.found = {*std::ranges::max_element(store.found, {}, [&](size_t index) { return store.records[index].hits; })};
}

// The order in which barcodes lie on a page is not transitive, so neighbours are exchanged until none wants to be.
template <typename MovesAhead>
void exchange_neighbours(ResultStore& store, MovesAhead movesAhead) {
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 1; i < store.found.size(); ++i) {
            // Only the indexes in `found` change places. The records stay where they are, so an
            // index into `records` keeps its meaning.
            if (!movesAhead(store.records[store.found[i]], store.records[store.found[i - 1]])) continue;
            std::swap(store.found[i], store.found[i - 1]);
            moved = true;
        }
    }
}

// From the foot of the page upwards, and from left to right.
void _vk_sort_results(ResultStore& store) {
    // Vertical barcodes go first here. The second pass starts from this arrangement, so it
    // survives only where position does not decide otherwise.
    exchange_neighbours(store, [](const BarcodeRecord& record, const BarcodeRecord& before) {
        return is_vertical(record.direction) && is_horizontal(before.direction);
    });
    exchange_neighbours(store, [](const BarcodeRecord& record, const BarcodeRecord& before) {
        const Rect a = ordered(record.rect), b = ordered(before.rect);
        // Rows count downwards: rows 500-600 go ahead of rows 100-200, since 500 > 200. When rows
        // overlap, as 100-200 and 150-250 do, the smaller `left` goes first.
        return a.top > b.bottom || (a.bottom >= b.top && a.left < b.left);
    });
}

// The page size and fax scale are copied into each record because _vk_get_bar_code_rect needs them
// later, when `state` may describe another page.
void give_final_form(BarcodeState& state) {
    for (const size_t index : state.results->found) {
        BarcodeRecord& record = state.results->records[index];
        record.rect = clipped_at_zero(union_of(ordered(record.rect), ordered(record.geometry.rect)));
        if (record.flags & kUnread) record.value = "UNREAD";
        record.pageWidth = state.page.unrotatedWidth;
        record.pageHeight = state.page.unrotatedHeight;
        record.faxScale = state.source.faxScale;
    }
}

void forget_arrays(ResultStore& store) {
    store.values.clear();
    store.types.clear();
}

int move_to_finished(BarcodeState& state) {
    ResultStore& store = *state.results;
    // Counted before the move, since clear_page_records empties `found`.
    const int count = found_count_on_page(state);
    forget_arrays(store);
    for (const size_t index : store.found) {
        // The record is published from its place in `finished`, as the one in `records` has been
        // moved from. That reference holds only until the next emplace_back, which may reallocate.
        publish_barcode(state, store.finished.emplace_back(std::move(store.records[index])));
    }
    clear_page_records(store);
    return count;
}

template <typename T>
void move_to_end(std::vector<T>& from, std::vector<T>& to) {
    // Moved-from elements still count towards the size of `from`, hence the clear that follows.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

const BarcodeRecord* result_at(const BarcodeState& state, int index) {
    const std::vector<BarcodeRecord>& finished = state.results->finished;
    return index >= 0 && index < std::ssize(finished) ? &finished[static_cast<size_t>(index)] : nullptr;
}

// In percent: QualityPrefOccurrencePercent for the hits that make a result, 100 for a hit on every row of the bars.
int64_t linear_quality(const BarcodeState& state, const BarcodeRecord& record) {
    // With 4 hits needed and a base of 60, 2 hits give 60 * 2 / 4 = 30 and 4 hits give 60. If the
    // bars span 20 rows, 12 hits give 60 + 40 * 8 / 16 = 80. More hits than rows would exceed 100,
    // which _vk_get_quality_score clamps.
    const int64_t needed = state.settings->PrefOccurrence, base = state.engine.QualityPrefOccurrencePercent;
    if (record.hits <= needed) return base * record.hits / std::max<int64_t>(needed, 1);
    const int64_t across = is_horizontal(record.direction) ? height_of(record.rect) : width_of(record.rect);
    const int64_t rows = std::max<int64_t>({across, record.height, state.engine.QualityMinHeight});
    // The first test also keeps the divisor `rows - needed` above 0.
    return rows <= needed ? 100 : base + (100 - base) * (record.hits - needed) / (rows - needed);
}

}  // namespace

void clear_page_records(ResultStore& store) {
    store.records.clear();
    store.found.clear();
}

void forget_records_from(ResultStore& store, size_t first) {
    // Indexes from `first` on go before their records do, and the smaller ones stay valid because
    // only the tail is cut off. A `first` beyond the end changes nothing in `records`.
    std::erase_if(store.found, [&](size_t index) { return index >= first; });
    if (first < store.records.size())
        store.records.erase(store.records.begin() + static_cast<ptrdiff_t>(first), store.records.end());
}

void clear_results(BarcodeState& state) {
    ResultStore& store = *state.results;
    clear_page_records(store);
    forget_arrays(store);
    store.finished.clear();
    store.blankPages.clear();
    state.lastError = state.lastWarning = 0;
}

void vemrakResultsInit(BarcodeState& state) {
    if (state.engine.PageLoopActive) return;
    clear_results(state);
    state.source.pageCount = std::max(state.source.pageCount, 1);
    state.source.page = 0;
    state.source.faxScale = 1;
    state.progress->abortFlag = false;
    state.progress->timeOutAll = false;
    _vk_reset_worker_results(state);
}

int _vk_finish_scan(BarcodeState& state) {
    ResultStore& store = *state.results;
    // Read before conflicts are resolved: the fallback to a candidate depends on what was
    // reported, not on what resolving leaves over.
    const bool pageGaveNothing = store.found.empty();
    vemrakResultsResolveConflicts(state);
    if (pageGaveNothing) _vk_choose_best_candidate(state);
    if (store.found.size() > 1 && !state.settings->MultipleRead) keep_strongest(store);
    _vk_sort_results(store);
    complete_found_values(state);
    give_final_form(state);
    // Values may have been completed and rectangles widened since the first call, so conflicts are
    // judged again on the final form.
    vemrakResultsResolveConflicts(state);
    return move_to_finished(state);
}

int _vk_add_user_bar_code(BarcodeState& state, std::string_view value, const BarcodeGeometry& geometry, int row) {
    // A 2-D report takes the direction of the reading under way, so a fixed one is set rather than
    // whatever the last pass left.
    state.pass.direction = kRightward;
    const int index = _vk_add_2d_bar_code(state, value, "USER", geometry, row, 0, 100);
    give_final_form(state);
    move_to_finished(state);
    return index;
}

void _vk_merge_worker_results(BarcodeState& worker, BarcodeState& state) {
    ResultStore &from = *worker.results, &to = *state.results;
    // Taken before the records move, as it is the position where the worker's first record lands.
    // With 3 records already present, the worker's index 0 becomes 3.
    const size_t offset = to.records.size();
    move_to_end(from.records, to.records);
    for (size_t& index : from.found) index += offset;
    move_to_end(from.found, to.found);
    forget_arrays(to);
    move_to_end(from.finished, to.finished);
    move_to_end(from.blankPages, to.blankPages);
}

void sort_by_page(ResultStore& store) {
    // Stability keeps the order that _vk_sort_results gave the barcodes within each page.
    std::ranges::stable_sort(store.finished, {}, &BarcodeRecord::page);
    std::ranges::sort(store.blankPages);
}

int vemrakCreateResults(BarcodeState& state) noexcept {
    VK_TRACE(state, "vemrakCreateResults: start\n");
    ResultStore& store = *state.results;
    forget_arrays(store);
    try {
        // All allocation happens here, inside the try block. The push_back calls below stay within
        // the reserved capacity, so they cannot throw out of this noexcept function.
        store.values.reserve(store.finished.size());
        store.types.reserve(store.finished.size());
    } catch (const std::bad_alloc&) {
        fail_with(state, kOutOfMemory);
        return kGeneralFailure;
    }
    for (const BarcodeRecord& record : store.finished) {
        store.values.push_back(record.value.c_str());
        store.types.push_back(record.type.c_str());
    }
    VK_TRACE(state, "vemrakCreateResults: end\n");
    flush_trace(state.trace);
    return 0;
}

std::span<const BarcodeRecord> scan_results(const BarcodeState& state) {
    return state.results->finished;
}

std::span<const char* const> result_values(const BarcodeState& state) {
    return state.results->values;
}

std::span<const char* const> result_types(const BarcodeState& state) {
    return state.results->types;
}

std::span<const int32_t> blank_pages(const BarcodeState& state) {
    return state.results->blankPages;
}

int _vk_get_bar_code_rect(const BarcodeState& state, int index, Rect& rect) {
    const BarcodeRecord* record = result_at(state, index);
    if (!record) return -1;
    rect = record->rect;
    VK_TRACE(state, "Rectangle = %d, %d     %d, %d\n", rect.left, rect.top, rect.right, rect.bottom);
    // Without a known page size there is nothing to divide by, and the rectangle is then treated
    // as one in pixels. Otherwise 850 on a page 1700 wide gives 50; the 64-bit product cannot
    // overflow.
    if (state.engine.RectUnits == kRectInPercent && record->pageWidth > 0 && record->pageHeight > 0) {
        const auto percent = [](int64_t value, int32_t side) { return static_cast<int32_t>(value * 100 / side); };
        rect = {percent(rect.left, record->pageWidth), percent(rect.top, record->pageHeight),
                percent(rect.right, record->pageWidth), percent(rect.bottom, record->pageHeight)};
    } else if (!state.engine.UseScaledFaxCoords) {
        // Only the vertical coordinates are scaled: with a faxScale of 0.5, row 300 becomes 150
        // while `left` and `right` stay as they are.
        const auto inFile = [&](int32_t y) { return static_cast<int32_t>(static_cast<float>(y) * record->faxScale); };
        rect = {rect.left, inFile(rect.top), rect.right, inFile(rect.bottom)};
    }
    VK_TRACE(state, "Mapping to %d, %d and %d, %d\n", rect.left, rect.top, rect.right, rect.bottom);
    return record->page + 1;
}

int _vk_get_quality_score(const BarcodeState& state, int index) {
    const BarcodeRecord* record = result_at(state, index);
    if (!record) return 1;
    const int64_t percent = is_2d_type(record->type) ? record->quality : linear_quality(state, *record);
    // Steps of 20 percent: 0 to 19 gives 1, 20 gives 2, 79 gives 4, and from 80 on it is 5. At 100
    // the quotient is 6, which the clamp brings back to 5.
    return static_cast<int>(std::clamp<int64_t>((percent + 20) / 20, 1, 5));
}

}  // namespace vemrak
