// A skewed symbol leaves the scan line before its end, and a damaged character stops the read on it. Resynchronisation
// finds the last characters read on a neighbouring line, and goes on there.
#pragma once

#include <algorithm>
#include <span>

#include "engine/candidate.h"
#include "engine/runs.h"
#include "readers/linear/bar_info.h"

namespace vemrak {

// Starts a read at the first bar of `candidate`: sets the line, the symbol and the current character, and forgets the
// characters read. The symbology's fields are left alone. `resyncChars` is ResyncChars, but at least `minResyncChars`.
void resync_init(const BarcodeState& state, BarInfo& info, const Candidate& candidate, int minResyncChars = 2);

// Reads the character that failed at pixel `iEnd` on another line. On success it is in `charValue`, and `runs`,
// `nRuns`, `index`, `markIndex`, `iEnd` and `rhsRow` describe it on that line. On failure these are as they were, and
// so are `altChar`, `adjustment` and `charWidth`.
bool resync(BarcodeState& state, BarInfo& info);

// Takes the one narrowest of the `symbolRuns` runs from `index` for a speck, and joins it with its neighbours in a copy
// of the line. Returns false, with nothing changed, when there is no such run.
bool resync_prune_smallest(BarInfo& info);

// The run of `runs` that resync_prune_smallest takes for a speck in the `symbolRuns` runs from `index`, or -1.
int resync_smallest_speck(const Run* runs, int nRuns, int index, int symbolRuns);

// Runs `first` on of `runs`, into `out`, as they stand once resync_prune_smallest has joined the speck at `runs[speck]`
// with its neighbours: before the joined run the line is as it was, and after it two runs on.
inline void copy_pruned_runs(const Run* runs, int speck, int first, std::span<Run> out) {
    const int count = static_cast<int>(out.size());
    const int joined = std::clamp(speck - 1 - first, -1, count);  // in `out`; -1 when it lies before
    std::copy_n(runs + first, std::max(joined, 0), out.begin());
    if (joined >= 0 && joined < count) out[joined] = static_cast<Run>(sum_runs(runs + first + joined, 3));
    const int after = std::min(joined + 1, count);
    std::copy(runs + first + after + 2, runs + first + count + 2, out.begin() + after);
}

}  // namespace vemrak
