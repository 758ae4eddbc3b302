#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vemrak {

struct BarcodeState;

// Sampled lines of a pass lie so many pixels apart, and an edge shifts by at most as many from one to the next.
constexpr int kSkewLineStep = 10;

// Votes for each shift of an edge, -kSkewLineStep to kSkewLineStep pixels, from one sampled line to the next: those of
// the rows and of the columns of the bitmap under scan, added up.
using SkewVotes = std::array<int64_t, 2 * kSkewLineStep + 1>;

SkewVotes _vk_count_skew_votes(BarcodeState& state);

// The angles, in degrees from 0 to 89, by which the bitmap under scan is to be turned back and read, in order. They
// are those at which most straight edges lie; DeskewMode says how many.
std::vector<int> _vk_detect_skew_angles(BarcodeState& state);

}  // namespace vemrak
