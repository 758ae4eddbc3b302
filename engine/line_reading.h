#pragma once

#include <vector>

#include "engine/runs.h"
#include "engine/unread_regions.h"

namespace vemrak {

// What the lines of one pass share.
struct LineReader {
    RunArray runs, spareRuns;
    std::vector<UnreadRegion> unreadRegions;
};

// Reads a row both ways, a grey one at more thresholds for as long as nothing is found. Above 0 when a reader took
// something.
int _vk_process_row(BarcodeState& state, LineReader& reader, int row);

// Sets the reading under way to forwards or backwards.
void select_reading(BarcodeState& state, bool backwards);

}  // namespace vemrak
