#pragma once

#include <cstdint>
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

// What a reading of a line can leave for the readings after it, where the readers keep nothing else.
struct LineTrail {
    uint64_t reports;
    uint32_t retestMask;
    int32_t code128LastRow, code128RowStreak;

    bool operator==(const LineTrail&) const = default;
};

LineTrail line_trail(const BarcodeState& state);

// Sets the reading under way to forwards or backwards.
void select_reading(BarcodeState& state, bool backwards);

}  // namespace vemrak
