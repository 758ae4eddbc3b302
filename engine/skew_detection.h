#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vemrak {

struct BarcodeState;

constexpr int kSkewLineStep = 10;  // pixels between the sampled lines

// Votes for each shift of an edge, -kSkewLineStep to kSkewLineStep pixels, from one sampled line to the next.
using SkewVotes = std::array<int64_t, 2 * kSkewLineStep + 1>;

// The votes of the rows and the columns of the bitmap under scan, each cut at the page's grey threshold.
SkewVotes _vk_collect_skew_votes(BarcodeState& state);

// The angles, in degrees from 0 to 89, by which the bitmap under scan is to be turned back and read, in order. They
// are those at which most straight edges lie; DeskewMode says how many.
std::vector<int> _vk_detect_skew_angles(BarcodeState& state);

}  // namespace vemrak
