#pragma once

#include <optional>

#include "engine/bitmap.h"
#include "engine/geometry.h"
#include "engine/state.h"

namespace vemrak {

constexpr double kPi = 3.1415927;

Rotation rotation_by(int degrees);

// A copy of a 1-bit or 8-bit bitmap, turned to the left by `state.page.rotation` on a white ground that holds all of
// it. Nothing when time runs out or the copy would be too large to scan.
std::optional<OwnedBitmap> _vk_rotate_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap);

// From the rotated bitmap under scan back to the page.
Point _vk_unrotate_point(const Page& page, Point point);
Rect _vk_unrotate_rect(const Page& page, const Rect& rect);
uint16_t unrotated_direction(const Page& page, uint16_t direction);

// Sets the bytes that hold the rectangle to 0, so that a barcode is not read again at the next angle.
void _vk_blank_rect(const BarcodeBitmap& bitmap, const Rect& rect);

}  // namespace vemrak
