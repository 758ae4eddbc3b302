#include "readers/pdf417/pdf417.h"

#include <utility>

#include "engine/report.h"
#include "engine/state.h"
#include "engine/text_encoding.h"
#include "readers/pdf417/candidate_list.h"
#include "readers/pdf417/read_symbol.h"
#include "readers/pdf417/start_pattern.h"

namespace vemrak {
namespace {

constexpr char kTypeName[] = "PDF417";

constexpr int kRepeatedStart = -1;

BarcodeGeometry location_of(const BarcodeState& state, const Pdf417Candidate& pdf) {
    return {.rect = _vk_map_skew_rect(state, pdf.scanLocation)};
}

int skew_row_of(const BarcodeState& state, const Pdf417Candidate& pdf) {
    return _vk_skew_row_at(state, pdf.startX, pdf.startRow);
}

// The decoder gives each byte a code point. Bytes that spell UTF-8 text are more use as that text, unless a zero among
// them would cut the value short.
void _pdf417_auto_utf8(const BarcodeState& state, std::string& value) {
    if (!state.settings->Pdf417AutoUTF8) return;
    std::string bytes = _vk_utf8_to_latin1(value);
    if (bytes.find('\0') == std::string::npos && _vk_is_valid_utf8(bytes)) value = std::move(bytes);
}

int add_result(BarcodeState& state, Pdf417Candidate& pdf, std::string value) {
    const int row = skew_row_of(state, pdf);
    VK_TRACE(state, "Add barcode %s at point %d %d=%d\n", value.c_str(), pdf.startX, pdf.startRow, row);
    _pdf417_auto_utf8(state, value);
    const int barIndex = _vk_add_2d_bar_code(state, value, kTypeName, location_of(state, pdf), row, 0, pdf.quality);
    if (barIndex < 0) return kHandled;
    found_on_page(state, barIndex).message = std::move(pdf.message);
    return barIndex;
}

void add_unread(BarcodeState& state, const Pdf417Candidate& pdf) {
    if (!(state.settings->ReportUnreadBarcodes & kReportUnreadPdf417)) return;
    add_unread_symbol(state, location_of(state, pdf).rect, skew_row_of(state, pdf));
}

// The read with the fewest unknown cells has the most hits, and so becomes the page's best candidate.
void _pdf417_add_debug_result(BarcodeState& state, Pdf417Candidate& pdf) {
    const std::string value = std::string(pdf.status == Pdf417Status::kCorrected ? "true, " : "false, ") +
                              std::to_string(pdf.nDataColumns) + ", " + std::to_string(pdf.nRows) + ", " +
                              std::exchange(pdf.debugText, {});
    _vk_new_tmp_2d_bar_code(state, value, kTypeName, {.rect = pdf.scanLocation}, skew_row_of(state, pdf),
                            pdf.nRows * pdf.nDataColumns - pdf.unknownCount);
}

// Returns the `barIndex` of the symbol.
int report(BarcodeState& state, Pdf417Candidate& pdf, std::string value) {
    if (pdf.status == Pdf417Status::kColumnsDisagree) return kUnsettled;
    if (state.engine.Pdf417Debug) {
        _pdf417_add_debug_result(state, pdf);
        return kReadAgain;
    }
    if (pdf.status == Pdf417Status::kCorrected) return add_result(state, pdf, std::move(value));
    add_unread(state, pdf);
    return kHandled;
}

// A symbol taken for compact on its first line may show its stop pattern on a later one.
void widen_result(BarcodeState& state, Pdf417Candidate& entry, const Pdf417Candidate& pdf) {
    if (!entry.compact || pdf.compact || entry.scanLocation.right >= pdf.endX) return;
    entry.compact = false;
    const Point end{pdf.endX, pdf.startRow};
    Rect& rect = found_on_page(state, entry.barIndex).rect;
    rect = union_of(rect, _vk_map_skew_rect(state, rect_between(end, end)));
}

// Whether an earlier line has done all that this one could do.
bool is_known(BarcodeState& state, const Pdf417Candidate& pdf) {
    Pdf417Candidate* entry = _pdf417_find_candidate(state, *state.pdf417, pdf);
    const int barIndex = entry ? entry->barIndex : kReadAgain;
    if (barIndex >= 0) {
        widen_result(state, *entry, pdf);
        return true;
    }
    const int nActualColumns = entry ? entry->nActualColumns : 0;
    VK_TRACE(state, "barIndex = %d, pdf.nActualColumns = %d, nColumns = %d\n", barIndex, nActualColumns, pdf.nColumns);
    // The fast scan drops what it has reported unless that was a result. A repeat is refused.
    if (barIndex == kHandled && entry->status == Pdf417Status::kUncorrectable) add_unread(state, *entry);
    return barIndex == kHandled || (barIndex == kUnsettled && pdf.nColumns != nActualColumns);
}

int read_and_report(BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf) {
    // The cache knows nothing of directions and thresholds, so it serves this one start only.
    _vk_free_run_cache(state);
    std::string value = _pdf417_read_symbol(state, line, pdf);
    _vk_free_run_cache(state);
    if (pdf.status == Pdf417Status::kNothing) return 0;

    pdf.barIndex = report(state, pdf, std::move(value));
    state.pdf417->candidates.push_back(std::move(pdf));
    return 1;
}

// Whether the line passes the tests of _pdf417_find_start that need no candidate, at run `index`. They change nothing,
// so the second try meets a candidate as new whichever of them failed.
bool may_start_here(const BarcodeState& state, Pdf417Runs line, int index, bool micro) {
    if (!_pdf417_may_start_at(state, line, index, micro)) return false;
    return micro || _pdf417_first_bar_may_fit(state, line, index);
}

// `startsHere` tells whether the line passed may_start_here at the candidate's own index.
[[gnu::noinline]] int scan_from_start(BarcodeState& state, const Candidate& candidate, Pdf417Runs line, bool micro,
                                      bool startsHere) {
    Pdf417Candidate pdf{.micro = micro,
                        .startRow = candidate.row,
                        .startIndex = candidate.index,
                        .startX = candidate.pos,
                        .direction = state.pass.direction,
                        .skewSlope = state.pass.skewSlope,
                        .threshold = state.pass.lineThreshold};
    if (!startsHere || !_pdf417_find_start(state, line, pdf)) {
        // The first bar may be a speck or a frame in the quiet zone.
        pdf.startIndex += 2;
        if (_pdf417_find_start(state, line, pdf)) state.pass.retestMask |= micro ? kMicroPdf417Bit : kPdf417Bit;
        return 0;
    }
    VK_TRACE(state, "Found possible PDF-417 barcode\n");

    if (!state.pdf417) state.pdf417 = std::make_unique<Pdf417Memory>();
    // A grey page gets its chance at every line, since each is cut at another threshold.
    const bool twoLevel = state.page.bitmap.bitsPixel == 1;
    if (!micro && twoLevel && _pdf417_repeats_last_start(*state.pdf417, pdf)) return kRepeatedStart;
    return is_known(state, pdf) ? 1 : read_and_report(state, line, pdf);
}

// Out of line, so that the many lines turned down at once need not keep registers for what follows.
[[gnu::noinline]] int scan_near_start(BarcodeState& state, const Candidate& candidate, Pdf417Runs line, bool micro) {
    const int index = candidate.index;
    const bool startsHere = may_start_here(state, line, index, micro);
    if (!startsHere && !may_start_here(state, line, index + 2, micro)) return 0;
    return scan_from_start(state, candidate, line, micro, startsHere);
}

int _pdf417_scan_row(BarcodeState& state, const Candidate& candidate, bool micro) {
    VK_TRACE(state, "Start of PDF-417 module\n");
    const Pdf417Runs line(candidate.runs, candidate.nRuns);
    // Most lines show no start at all, and these first tests tell so for most. A trace tells why, further on.
    if (!pdf417_may_start_near(line, candidate.index, micro) && !state.trace.stream) return 0;
    return scan_near_start(state, candidate, line, micro);
}

}  // namespace

int pdf417_scan_row(BarcodeState& state, const Candidate& candidate) {
    return _pdf417_scan_row(state, candidate, false);
}

int micropdf417_scan_row(BarcodeState& state, const Candidate& candidate) {
    return _pdf417_scan_row(state, candidate, true);
}

void pdf417_begin_pass(BarcodeState& state) {
    state.pdf417.reset();
}

}  // namespace vemrak
