#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/pattern_filter.h"
#include "engine/record.h"

// The engine's side of the results. Barcodes on different pages have nothing to do with each other, so all merging,
// resolving and sorting is done on the records of one page, and a long document costs no more a page than a short one.
namespace vemrak {

struct BarcodeState;

struct ResultStore {
    // The page under scan.
    std::vector<BarcodeRecord> records;
    std::vector<size_t> found;  // indexes of `records`
    uint64_t reports = 0;       // counts the reports that added or changed a record, so that a change can be noticed

    // The pages before it.
    std::vector<BarcodeRecord> finished;
    std::vector<int32_t> blankPages;
    std::vector<const char*> values, types;

    PatternCache pattern;
};

inline bool is_2d_type(std::string_view type) {
    return type == "DATAMATRIX" || type == "QRCODE" || type == "PDF417";
}

inline bool has_unknown_character(const BarcodeRecord& record) {
    return record.value.find(kUnknownCharacter) != std::string::npos;
}

// MinSeparation, which is given in 1/300 inch, in pixels.
int separation_in_pixels(const BarcodeState& state);

bool centres_are_near(const BarcodeState& state, const Rect& a, const Rect& b);

// Above 0 when `a` displaces `b`, below 0 when `b` displaces `a`, 0 when they are different barcodes.
int judge_conflict(const BarcodeState& state, const BarcodeRecord& a, const BarcodeRecord& b);

void vemrakResultsResolveConflicts(BarcodeState& state);

// For a page that gave nothing: accepts the temporary record with the most hits, if it has enough of them.
void _vk_choose_best_candidate(BarcodeState& state);

// Settles the barcodes of the page under scan, moves them to `finished` and returns their number.
int _vk_finish_scan(BarcodeState& state);

// Forgets the records of the page under scan.
void clear_page_records(ResultStore& store);

// Forgets the records of the page under scan from the one numbered `first` on.
void forget_records_from(ResultStore& store, size_t first);

// Forgets all results, errors and warnings of this state, but not what it shares with other threads.
void clear_results(BarcodeState& state);

// Moves everything that a worker has found to the end of the lists of `state`.
void _vk_merge_worker_results(BarcodeState& worker, BarcodeState& state);

// Orders the finished pages, which several threads have scanned.
void sort_by_page(ResultStore& store);

}  // namespace vemrak
