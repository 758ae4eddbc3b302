#pragma once

#include <vector>

namespace vemrak {

struct BarcodeState;

// The angles, in degrees from 0 to 89, by which the bitmap under scan is to be turned back and read, in order. They
// are those at which most straight edges lie; DeskewMode says how many.
std::vector<int> _vk_detect_skew_angles(BarcodeState& state);

}  // namespace vemrak
