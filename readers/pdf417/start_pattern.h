// Finds where a row begins and ends on one scan line, and measures its modules and columns.
#pragma once

#include "engine/state.h"
#include "readers/pdf417/patterns.h"
#include "readers/pdf417/symbol_character.h"

namespace vemrak {

constexpr int kNarrowestStartBar = 7;  // pixels

// The runs of the shortest rows, their closing bar included.
constexpr int kShortestRow = 3 * kCodewordElements + 1;
constexpr int kShortestMicroRow = 2 * kRowAddressElements + kCodewordElements + 1;

inline void _pdf417_trace_narrow_first_bar(const BarcodeState& state) {
    VK_TRACE(state, "First run isn't at least 9 pixels long\n");
}

inline bool has_room_for_row(Pdf417Runs line, int index, bool micro) {
    return std::ssize(line) >= index + (micro ? kShortestMicroRow : kShortestRow);
}

// The first bar may be joined across a gap of one pixel, as the start test tries it alone and then so.
inline bool may_join_first_bar(Pdf417Runs line, int index) {
    return line[index + 1] == 1;
}

// _pdf417_may_start_at untraced.
inline bool pdf417_may_start_at(Pdf417Runs line, int index, bool micro) {
    if (!has_room_for_row(line, index, micro)) return false;
    if (micro || line[index] >= kNarrowestStartBar) return true;
    return may_join_first_bar(line, index) && pdf417_width_of(line.subspan(index, 3)) >= kNarrowestStartBar;
}

// Whether a row may start at run `index` or one bar on, as far as pdf417_may_start_at tells. pdf417_scan_row and
// micropdf417_scan_row turn down a candidate that fails this at once, with nothing done, unless a trace is open.
inline bool pdf417_may_start_near(Pdf417Runs line, int index, bool micro) {
    return pdf417_may_start_at(line, index, micro) || pdf417_may_start_at(line, index + 2, micro);
}

// Whether the line is long enough for a row from run `index` and, for a full-size symbol, its first bar wide enough to
// begin a start pattern. The tests of _pdf417_find_start that need no candidate, and traced like them when they fail;
// here, since they turn down nearly every line of a page.
inline bool _pdf417_may_start_at(const BarcodeState& state, Pdf417Runs line, int index, bool micro) {
    if (pdf417_may_start_at(line, index, micro)) return true;
    if (!has_room_for_row(line, index, micro)) {
        VK_TRACE(state, "Failed length test\n");
        return false;
    }
    _pdf417_trace_narrow_first_bar(state);
    if (may_join_first_bar(line, index)) _pdf417_trace_narrow_first_bar(state);
    return false;
}

// Whether the first bar of a full-size start pattern at run `index`, alone or joined across a gap of one pixel, is 8 or
// 6 modules of the pattern's width. The next test of _pdf417_find_start after _pdf417_may_start_at, which turns down
// most lines of text that pass that one; it needs no candidate either, and is traced in the same way when it fails.
bool _pdf417_first_bar_may_fit(const BarcodeState& state, Pdf417Runs line, int index);

// Whether a symbol of the kind that `pdf.micro` names starts at run `pdf.startIndex` of the line. If so, the widths
// and `nColumns` of `pdf` are set.
bool _pdf417_find_start(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf);

// The index of the run after a stop pattern that begins at run `index`, or 0 when there is none. The stop pattern of a
// compact symbol is a single narrow bar.
int _pdf417_stop_test(const BarcodeState& state, Pdf417Runs line, const Pdf417Candidate& pdf, int index);

}  // namespace vemrak
