#pragma once

#include <array>
#include <vector>

#include "engine/geometry.h"

namespace vemrak {

// A candidate that has been tried. Its corners are in the bitmap under scan, so that both reading directions agree.
struct DataMatrixAttempt {
    std::array<Point, 3> corners;
    int nModules = 0;
    int sliceValue = 0;
    double moduleWidth = 0;
    bool dots = false;
    bool decoded = false;
};

struct InkStretch {
    int row, left, right;
};

// A patch of ink that may be a skewed symbol.
struct DataMatrixRegion {
    int sliceValue = 0;
    int threshold = 0;              // the lowest of its lines
    std::vector<InkStretch> front;  // the stretches that the next lines may continue

    // The farthest point in each direction of the compass, clockwise from the top.
    std::array<Point, 8> extremes;
};

// What the reader remembers during a pass.
struct DataMatrixState {
    std::vector<DataMatrixAttempt> attempts;
    std::vector<DataMatrixRegion> regions;
};

}  // namespace vemrak
