/*
 * Turns a page bitmap by an angle into a new bitmap, and maps points, rectangles and directions
 * found in that copy back to the unturned page. Copying goes row by row over the target: each row
 * follows a slanted line through the source, so every target pixel is visited at most once and no
 * gaps arise. The way back uses the rotation and sizes kept in Page, which must still be those the
 * copy was made with.
 */
#include "engine/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bit_rows.h"
#include "engine/time_out.h"

namespace vemrak {
namespace {

constexpr int kRowsBetweenTimeTests = 10;
// Rounding a step to 32 fraction bits adds so little error that even after 10,000 columns a path
// is off by only about a millionth of a pixel.
constexpr int kFractionBits = 32;

int64_t fixed_point(double value) {
    return std::llround(std::ldexp(value, kFractionBits));
}

// The path through the source that one row of the copy takes, in fixed point, from its column `first` on.
struct SourcePath {
    int first;
    int64_t x, y;  // y is a memory row
    int64_t dx, dy;
};

// Skips the empty corner to the left of the page. For a source 1000 high turned by 30 degrees,
// leftCorner is 866: row 0 starts near column 500, row 866 at column 0 and row 1000 at column 232.
// Both bitmaps are then measured from their centres, and the added 0.5 aims at the middle of a
// pixel.
SourcePath path_of_row(const Rotation& rotation, const BarcodeBitmap& source, const BarcodeBitmap& copy, int row) {
    const double sine = rotation.sine, cosine = rotation.cosine, tangent = sine / cosine;
    const int leftCorner = static_cast<int>(source.height * cosine);  // the row at which the page touches the left edge
    const int first = static_cast<int>(row < leftCorner ? (leftCorner - row) * tangent : (row - leftCorner) / tangent);
    const int across = first - copy.width / 2, up = row - copy.height / 2;
    const int centreX = source.width / 2, centreY = source.height / 2;
    return {.first = first,
            .x = fixed_point(centreX + 0.5 + across * cosine + up * sine),
            .y = fixed_point(centreY + 0.5 - across * sine + up * cosine),
            .dx = fixed_point(cosine),
            .dy = fixed_point(-sine)};
}

template <typename CopyPixel>
void walk_path(SourcePath path, BarcodeBitmap source, int width, CopyPixel copyPixel) {
    for (int column = path.first; column < width; ++column, path.x += path.dx, path.y += path.dy) {
        // The shift rounds down, so a position just below 0 becomes -1 and is not mistaken for
        // pixel 0.
        const auto x = static_cast<int>(path.x >> kFractionBits), y = static_cast<int>(path.y >> kFractionBits);
        // Along a path x grows and y falls, so a path that has left on these two sides cannot
        // return. Beyond the other two sides it may still enter the page, so there only the pixel
        // is skipped.
        if (y < 0 || x >= source.width) return;
        if (y < source.height && x >= 0) copyPixel(memory_row(source, y), x, column);
    }
}

void rotate_row(const Rotation& rotation, const BarcodeBitmap& source, const BarcodeBitmap& copy, int row) {
    const SourcePath path = path_of_row(rotation, source, copy, row);
    uint8_t* target = memory_row(copy, row);
    // The copy is allocated unfilled and a path writes only where it crosses the source, so the
    // rest of the row must become paper first.
    std::memset(target, paper_byte(source.bitsPixel), static_cast<size_t>(copy.widthBytes));
    if (source.bitsPixel == 1) {
        walk_path(path, source, copy.width, [=](const uint8_t* from, int x, int column) {
            if (is_black(from, x)) set_black(target, column);
        });
    } else {
        walk_path(path, source, copy.width, [=](const uint8_t* from, int x, int column) { target[column] = from[x]; });
    }
}

}  // namespace

Rotation rotation_by(int degrees) {
    const double radians = degrees * kPi / 180;
    return {.angle = degrees, .sine = std::sin(radians), .cosine = std::cos(radians)};
}

std::optional<OwnedBitmap> _vk_rotate_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap) {
    const Rotation& rotation = state.page.rotation;
    // The bounding box of the turned page. Sine and cosine enter without absolute values, so this
    // holds for angles from 0 to 90 degrees.
    const auto width = static_cast<int>(bitmap.height * rotation.sine + bitmap.width * rotation.cosine);
    const auto height = static_cast<int>(bitmap.width * rotation.sine + bitmap.height * rotation.cosine);
    if (width > kMaxPageSide || height > kMaxPageSide) return std::nullopt;

    OwnedBitmap copy = new_bitmap(width, height, bitmap.bitsPixel, Fill::kNone);
    for (int row = 0; row < height; ++row) {
        // Running out of time gives the same empty result as a page that would be too large.
        if (row % kRowsBetweenTimeTests == 0 && _vk_check_timeout(state)) return std::nullopt;
        rotate_row(rotation, bitmap, copy.bitmap, row);
    }
    return copy;
}

Point _vk_unrotate_point(const Page& page, Point point) {
    if (page.rotation.angle == 0) return point;
    const double sine = page.rotation.sine, cosine = page.rotation.cosine;
    const int across = point.x - page.bitmap.width / 2;
    // Points count rows from the top, the rotation counts them from the bottom, so y is flipped
    // here and again in the result. For a page of 200 by 100 turned by 90 degrees, the point (50,
    // 0) of the copy has across 0 and up 100, and maps to (200, 50).
    const int up = page.bitmap.height - page.bitmap.height / 2 - point.y;
    const int centreX = page.unrotatedWidth / 2, centreY = page.unrotatedHeight / 2;
    return {static_cast<int32_t>(across * cosine + up * sine + centreX),
            static_cast<int32_t>(page.unrotatedHeight - (up * cosine - across * sine + centreY))};
}

Rect _vk_unrotate_rect(const Page& page, const Rect& rect) {
    // A turned rectangle stands at a slant, so all four corners are mapped and the result may be
    // larger than the original.
    return bounding_box(
        {_vk_unrotate_point(page, {rect.left, rect.top}), _vk_unrotate_point(page, {rect.right, rect.top}),
         _vk_unrotate_point(page, {rect.right, rect.bottom}), _vk_unrotate_point(page, {rect.left, rect.bottom})});
}

uint16_t unrotated_direction(const Page& page, uint16_t direction) {
    constexpr uint16_t kClockwise[] = {kRightward, kDownRight, kDownward, kDownLeft,
                                       kLeftward,  kUpLeft,    kUpward,   kUpRight};
    if (page.rotation.angle == 0) return direction;
    const int heading = direction == kDownward ? 90 : direction == kLeftward ? 180 : direction == kUpward ? 270 : 0;
    // Adding 22 rounds to the nearest of eight directions: at 30 degrees, rightward gives 52 / 45
    // = 1, kDownRight, and upward gives 322 / 45 = 7, kUpRight. The remainder keeps the index
    // below 8.
    return kClockwise[(page.rotation.angle + heading + 22) % 360 / 45];
}

void _vk_blank_rect(const BarcodeBitmap& bitmap, const Rect& rect) {
    const int left = std::max(rect.left, 0), right = std::min(rect.right, bitmap.width);
    if (left >= right) return;
    const int pixelsPerByte = 8 / bitmap.bitsPixel;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, bitmap.height); ++y) {
        // Whole bytes are filled, so at 1 bit per pixel the blank area may reach past the
        // rectangle: columns 10 to 19 clear bytes 1 and 2, which are columns 8 to 23. `right` and
        // `bottom` are exclusive.
        std::fill(image_row(bitmap, y) + left / pixelsPerByte, image_row(bitmap, y) + (right - 1) / pixelsPerByte + 1,
                  paper_byte(bitmap.bitsPixel));
    }
}

}  // namespace vemrak
