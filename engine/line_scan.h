// The dispatcher's walks along a line of runs: where a symbol may start, and how far it seems to reach.
#pragma once

#include <algorithm>

#include "engine/runs.h"

namespace vemrak {

// The first space after `space` (even, and before `end`) that is at least `quietWidth` wide or follows a bar that is;
// `end` (even) if none stands before it. Adds the widths of the runs from `space` up to it to `position`. Reads up to
// kRunSlack runs past `end`.
int next_wide_space(const Run* runs, int space, int end, int quietWidth, int& position);

// count_symbol_runs for a candidate whose second run is no wider than `limit`.
int count_longer_symbol_runs(const Run* runs, int available, int limit);

// Counts the runs from a candidate's first bar to what looks like the end of the symbol, of the `available` runs that
// the line has from there. Reads up to kRunSlack runs past them.
inline int count_symbol_runs(const Run* runs, int available, int quietWidth) {
    const int limit = std::max(7 * runs[0], quietWidth);
    // Half the candidates of a page of text are a lone stroke before a wide space.
    if (runs[1] > limit) return 1;
    return count_longer_symbol_runs(runs, available, limit);
}

}  // namespace vemrak
