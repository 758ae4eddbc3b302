// Follows the edges of a DataMatrix finder. `step` is the direction in rows, +1 or -1.
#pragma once

#include "readers/matrix/datamatrix_candidate.h"

namespace vemrak {

// Whether a leg leaves the point either upwards or downwards, judged by the pixels about `dy` rows away.
bool _vk_vlineQuickTest_dy(const BarcodeState& state, const dmbar& candidate, Point point, int dy);

struct EdgeSearch {
    int side;  // -1 for the left edge of something dark, +1 for its right edge
    int step;
    int halfWindow;    // how far the edge may move from one row to the next
    int gapTolerance;  // rows without it
};

// The outermost dark pixel of the last row in which the edge was seen.
Point _vk_dm_trace_edge(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search);

// The same from the slope of the grey levels, for edges that a threshold breaks up.
Point _vk_dm_trace_edge_grey(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search);

// The far end of the leg that runs to the right from `corner`; the corner itself when there is none.
Point findRHS(const BarcodeState& state, const dmbar& candidate, Point corner, int step, int window);

}  // namespace vemrak
