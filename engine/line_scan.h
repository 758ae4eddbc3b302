// The dispatcher's walks along a line of runs: where a symbol may start, and how far it seems to reach.
#pragma once

#include "engine/runs.h"

namespace vemrak {

// The first space after `space` (even, and before `end`) that is at least `quietWidth` wide or follows a bar that is;
// `end` (even) if none stands before it. Adds the widths of the runs from `space` up to it to `position`. Reads up to
// kRunSlack runs past `end`.
int next_wide_space(const Run* runs, int space, int end, int quietWidth, int& position);

// Counts the runs from a candidate's first bar to what looks like the end of the symbol, of the `available` runs that
// the line has from there. Reads up to kRunSlack runs past them.
int count_symbol_runs(const Run* runs, int available, int quietWidth);

}  // namespace vemrak
