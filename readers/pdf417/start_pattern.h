// Finds where a row begins and ends on one scan line, and measures its modules and columns.
#pragma once

#include "readers/pdf417/symbol_character.h"

namespace vemrak {

// Whether the line is long enough for a row from run `index` and, for a full-size symbol, its first bar wide enough to
// begin a start pattern. The tests of _pdf417_find_start that need no candidate, and traced like them when they fail.
bool _pdf417_may_start_at(const BarcodeState& state, Pdf417Runs line, int index, bool micro);

// Whether a symbol of the kind that `pdf.micro` names starts at run `pdf.startIndex` of the line. If so, the widths
// and `nColumns` of `pdf` are set.
bool _pdf417_find_start(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf);

// The index of the run after a stop pattern that begins at run `index`, or 0 when there is none. The stop pattern of a
// compact symbol is a single narrow bar.
int _pdf417_stop_test(const BarcodeState& state, Pdf417Runs line, const Pdf417Candidate& pdf, int index);

}  // namespace vemrak
