#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/runs.h"

// Finds what looks like a linear barcode without reading it: seen along its bars, it is a stretch of the line that is
// dark and light by turns from row to row.
namespace vemrak {

struct BarcodeState;

struct UnreadRegion {
    Rect extent;                 // of all its bars: positions along the line, and rows
    int32_t start = 0, end = 0;  // the stretch that all its bars share
    int32_t lastDarkRow = 0;
    int32_t bars = 1, transitions = 0;
    int32_t darkSegments = 1, lightSegments = 0, lightSegmentsBetweenBars = 0;
    int32_t barThickness = 0, thickestBar = 0;
    bool inBar = true;
};

// Adds a line to the regions. The runs are changed.
void track_unread_regions(const BarcodeState& state, std::vector<UnreadRegion>& regions, int row, Run* runs, int count);

// Reports the largest region that is like a barcode as "UNREAD".
void report_unread(BarcodeState& state, const std::vector<UnreadRegion>& regions);

}  // namespace vemrak
