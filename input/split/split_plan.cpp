/*
 * Turns the results of a scan into page ranges, one for each split file. With the kFixedInterval
 * bit set the page count alone decides; otherwise one walk over the results closes documents at
 * the last result of a page, and a tail document takes the pages that remain. The walk needs the
 * results in page order, with those of one page side by side. The values in the plan are views, so
 * the results must outlive it.
 */
#include "input/split/split_plan.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vemrak {
namespace {

// What is known of the results before the one under consideration.
struct Walk {
    // Starting at -1 makes `barcodePage + 1` the first page of the file before any barcode was
    // seen.
    int32_t barcodePage = -1;
    std::string_view pageValue;  // of that page's last result
    int32_t changePage = -1;     // where the value last changed
    std::string_view previousValue;
};

// With barcodes on pages 2 and 5 of pages 0 to 7, and the tail included, kBarcodeStartsDocument
// gives 0-1, 2-4, 5-7; kBarcodeEndsDocument 0-2, 3-5, 6-7; kBarcodeSeparatesDocuments 0-1, 3-4,
// 6-7; kBarcodePagesOnly 2 and 5.
std::optional<SplitDocument> document_closed_by(const BarcodeRecord& result, int mode, Walk& walk) {
    const int32_t page = result.page;
    switch (mode) {
        case kBarcodeStartsDocument:
            return SplitDocument{{walk.barcodePage, page - 1}, walk.pageValue};
        case kBarcodeEndsDocument:
            return SplitDocument{{walk.barcodePage + 1, page}, result.value};
        case kBarcodeSeparatesDocuments:
            return SplitDocument{{walk.barcodePage + 1, page - 1}, walk.pageValue};
        case kBarcodePagesOnly:
            return SplitDocument{{page, page}, result.value};
        case kNewValueStartsDocument:
            if (result.value == walk.previousValue) return std::nullopt;
            // The exchange yields the old start and stores the new one. With A on pages 0 and 1
            // and B on page 3, page 0 gives an empty range that is dropped, and page 3 gives 0-2
            // under A.
            return SplitDocument{{std::exchange(walk.changePage, page), page - 1}, walk.pageValue};
        default:
            return std::nullopt;
    }
}

// Without any results the starts are still at their initial values, so the whole file becomes one
// document, except in kBarcodePagesOnly. After kBarcodeEndsDocument the tail has no value, as no
// barcode closes it.
std::optional<SplitDocument> tail_document(int mode, const Walk& walk, int32_t lastPage) {
    switch (mode) {
        case kBarcodeStartsDocument:
            return SplitDocument{{walk.barcodePage, lastPage}, walk.pageValue};
        case kBarcodeEndsDocument:
            return SplitDocument{{walk.barcodePage + 1, lastPage}};
        case kBarcodeSeparatesDocuments:
            return SplitDocument{{walk.barcodePage + 1, lastPage}, walk.pageValue};
        case kNewValueStartsDocument:
            return SplitDocument{{walk.changePage, lastPage}, walk.pageValue};
        default:
            return std::nullopt;
    }
}

// False when there is no document, or it has no pages.
bool add_document(std::vector<SplitDocument>& plan, std::optional<SplitDocument> document) {
    if (!document) return false;
    // A start of -1 becomes 0. A barcode on page 0 that starts a document first closes {-1, -1},
    // which turns into {0, -1} and is dropped as empty.
    document->pages.first = std::max(document->pages.first, 0);
    if (document->pages.last < document->pages.first) return false;
    plan.push_back(*document);
    return true;
}

std::vector<SplitDocument> split_at_barcodes(const BarcodeState& state, std::span<const BarcodeRecord> results) {
    VK_TRACE(state, "Non-Fixed interval split\n");
    const int mode = state.engine.TifSplitMode;
    std::vector<SplitDocument> plan;
    Walk walk;
    for (size_t i = 0; i < results.size(); ++i) {
        const BarcodeRecord& result = results[i];
        VK_TRACE(state, "Consider result %d (%s)\n", static_cast<int>(i), result.value.c_str());
        const bool lastOnItsPage = i + 1 == results.size() || results[i + 1].page != result.page;
        if (lastOnItsPage) {
            // Uses the walk as the previous barcode page left it, so the walk moves on afterwards.
            add_document(plan, document_closed_by(result, mode, walk));
            walk.barcodePage = result.page;
            walk.pageValue = result.value;
        }
        walk.previousValue = result.value;
    }
    VK_TRACE(state, "Handle last pages\n");
    if (!add_document(plan, tail_document(mode, walk, state.source.pageCount - 1))) VK_TRACE(state, "Nothing to do\n");
    return plan;
}

std::vector<SplitDocument> split_at_interval(const BarcodeState& state) {
    VK_TRACE(state, "Fixed interval split\n");
    const int32_t interval = state.engine.TifSplitMode - kFixedInterval;
    std::vector<SplitDocument> plan;
    // A mode of 0x103 means three pages: eight pages give 0-2, 3-5 and 6-7. An interval of 0 would
    // never advance, so it gives an empty plan.
    for (int32_t first = 0, pages; interval > 0 && first < state.source.pageCount; first += pages) {
        pages = std::min(interval, state.source.pageCount - first);
        plan.push_back({.pages = {first, first + pages - 1}});
    }
    return plan;
}

}  // namespace

std::vector<SplitDocument> plan_split(const BarcodeState& state, std::span<const BarcodeRecord> results) {
    return (state.engine.TifSplitMode & kFixedInterval) ? split_at_interval(state) : split_at_barcodes(state, results);
}

}  // namespace vemrak
