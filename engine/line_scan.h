// The dispatcher's walks along a line of runs: where a symbol may start, and how far it seems to reach.
#pragma once

#include <algorithm>

#include "engine/runs.h"
#include "platform/run_lanes.h"

namespace vemrak {

// next_wide_space past the first two runs, which it has added to `position`.
int next_wide_space_by_blocks(const Run* runs, int space, int end, int quietWidth, int& position);

// The first space after `space` (even, and before `end`) that is at least `quietWidth` wide or follows a bar that is;
// `end` (even) if none stands before it. Adds the widths of the runs from `space` up to it to `position`. Reads up to
// kRunSlack runs past `end`.
inline int next_wide_space(const Run* runs, int space, int end, int quietWidth, int& position) {
    position += runs[space] + runs[space + 1];
    space += 2;
    // The space after the first bar is often the wide one: that bar was a lone stroke.
    if (space >= end || runs[space - 1] >= quietWidth || runs[space] >= quietWidth) return space;
    return next_wide_space_by_blocks(runs, space, end, quietWidth, position);
}

// count_symbol_runs for a candidate whose second run is no wider than `limit`.
int count_longer_symbol_runs(const Run* runs, int available, int limit);

// A run wider than this ends the symbol that starts with the bar at `runs`.
inline int symbol_run_limit(const Run* runs, int quietWidth) {
    return std::max(7 * runs[0], quietWidth);
}

// Whether count_symbol_runs gives 1: the bar at `runs` stands alone before a wide space, as do half the candidates of a
// page of text.
inline bool is_lone_stroke(const Run* runs, int quietWidth) {
    return runs[1] > symbol_run_limit(runs, quietWidth);
}

// The most runs that has_fewer_symbol_runs asks about: two blocks of eight hold them.
constexpr int kMostRunsAskedFewer = 2 * platform::kRunLanes;

// Whether count_symbol_runs gives fewer than `fewest` runs, up to kMostRunsAskedFewer: until the scale settles, only a
// run wider than the limit ends the symbol, and the first never is.
inline bool has_fewer_symbol_runs(const Run* runs, int available, int quietWidth, int fewest) {
    using namespace platform;
    if (available < fewest) return true;
    const Runs8 limits = splat_runs8(symbol_run_limit(runs, quietWidth));
    const uint32_t wide = lane_bits(above(load_runs8(runs), limits)) |
                          lane_bits(above(load_runs8(runs + kRunLanes), limits)) << kRunLanes;
    return (wide & ((1U << fewest) - 1)) != 0;
}

// Counts the runs from a candidate's first bar to what looks like the end of the symbol, of the `available` runs that
// the line has from there. Reads up to kRunSlack runs past them.
inline int count_symbol_runs(const Run* runs, int available, int quietWidth) {
    if (is_lone_stroke(runs, quietWidth)) return 1;
    return count_longer_symbol_runs(runs, available, symbol_run_limit(runs, quietWidth));
}

}  // namespace vemrak
