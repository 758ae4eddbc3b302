#pragma once

#include <array>
#include <string>

#include "engine/geometry.h"

namespace vemrak {

struct BarcodeState;

// What Show2DCornersInResults appends to a value: "@x,y,x,y,x,y" in pixels of the page, or nothing while it is off.
// The corners are points of the bitmap under scan.
std::string corner_text(const BarcodeState& state, const std::array<Point, 3>& corners);

}  // namespace vemrak
