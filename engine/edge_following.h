#pragma once

#include <optional>

#include "engine/geometry.h"

namespace vemrak {

struct BarcodeState;

enum class BarSide { kLeading, kTrailing };

// Follows the edge of a bar near `pixel` of `row` across the rows on both sides, for as long as the bar keeps its
// width. The two ends come back as a rectangle of the reading under way, as _vk_map_skew_rect takes it.
std::optional<Rect> _vk_follow_edge(BarcodeState& state, int row, int pixel, BarSide side);

}  // namespace vemrak
