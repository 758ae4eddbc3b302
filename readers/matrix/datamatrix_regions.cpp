// Skewed DataMatrix symbols: patches of ink are followed from line to line, and their corners tried as a finder.
#include <algorithm>
#include <utility>

#include "engine/scoped_value.h"
#include "engine/time_out.h"
#include "readers/matrix/datamatrix.h"
#include "readers/matrix/datamatrix_locate.h"
#include "readers/matrix/datamatrix_read.h"
#include "readers/matrix/datamatrix_state.h"

namespace vemrak {
namespace {

// Ink on row 10 can be continued on row 12, but not on row 13.
constexpr int kMaxRowGap = 2;

// The values index both kCompass and the extremes of a region, so the two lists must keep the same
// order. Rows grow downwards, which is why north is -1.
enum Compass { kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest };
constexpr std::array<Point, 8> kCompass = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

using Quadrilateral = std::array<Point, 4>;  // clockwise

void extend(DataMatrixRegion& region, size_t direction, Point point) {
    Point& extreme = region.extremes[direction];
    const Point way = kCompass[direction];
    // The dot product measures how far the point lies beyond the extreme in this direction; a tie
    // keeps the older point. Going north-east from 10,10, the point 12,11 gains 2 - 1 = 1 and
    // takes over.
    if ((point.x - extreme.x) * way.x + (point.y - extreme.y) * way.y > 0) extreme = point;
}

bool out_of_reach(const InkStretch& stretch, int row) {
    return std::abs(row - stretch.row) > kMaxRowGap;
}

bool continues(const DataMatrixRegion& region, const InkStretch& ink) {
    // The full width of the region rules out most ink before its stretches are searched.
    if (ink.left > region.extremes[kEast].x || ink.right < region.extremes[kWest].x) return false;
    return std::ranges::any_of(region.front, [&](const InkStretch& stretch) {
        return ink.left <= stretch.right && ink.right >= stretch.left && !out_of_reach(stretch, ink.row);
    });
}

// The joined region keeps its own slice value but takes the lower of the two thresholds.
void absorb(DataMatrixRegion& region, const DataMatrixRegion& other) {
    for (size_t i = 0; i < kCompass.size(); ++i) extend(region, i, other.extremes[i]);
    region.front.insert(region.front.end(), other.front.begin(), other.front.end());
    region.threshold = std::min(region.threshold, other.threshold);
}

// Ink that continues several regions joins them.
void add_ink(BarcodeState& state, const InkStretch& ink) {
    std::vector<DataMatrixRegion>& regions = state.dataMatrix->regions;
    auto region = std::ranges::find_if(regions, [&](const auto& other) { return continues(other, ink); });
    if (region == regions.end()) {
        region = regions.insert(region, {.sliceValue = state.pass.sliceValue, .threshold = state.pass.lineThreshold});
        // All extremes start at one real point of the ink, so that extend has something to compare
        // with.
        region->extremes.fill({ink.left, ink.row});
    }
    const auto absorbed = [&](const DataMatrixRegion& other) {
        if (!continues(other, ink)) return false;
        absorb(*region, other);
        return true;
    };
    // The regions before this one were already found not to continue the ink, so only later ones
    // can be absorbed. Removing them leaves the iterator to this region valid.
    regions.erase(std::remove_if(region + 1, regions.end(), absorbed), regions.end());

    // The directions from north to south-east take the right end of the stretch and the others the
    // left, which puts the outermost point in each slanted or sideways direction.
    for (size_t i = 0; i < kCompass.size(); ++i) extend(*region, i, {i < kSouth ? ink.right : ink.left, ink.row});
    region->front.push_back(ink);
    region->threshold = std::min(region->threshold, state.pass.lineThreshold);
}

// Half the cross product of the diagonals is the area, so the result is twice that: a square with
// sides of 10 gives 200. It is positive for clockwise corners because rows grow downwards.
int64_t doubled_area(const Quadrilateral& q) {
    return int64_t{q[2].x - q[0].x} * (q[3].y - q[1].y) - int64_t{q[2].y - q[0].y} * (q[3].x - q[1].x);
}

// The corners of a diamond are its extremes along the axes, those of a nearly upright square along the diagonals.
Quadrilateral corners_of(const DataMatrixRegion& region) {
    const auto& e = region.extremes;
    const Quadrilateral diamond{e[kWest], e[kNorth], e[kEast], e[kSouth]};
    const Quadrilateral upright{e[kNorthWest], e[kNorthEast], e[kSouthEast], e[kSouthWest]};
    // The wrong set of extremes cuts corners off the shape, so the larger area belongs to the
    // better fit.
    return doubled_area(diamond) >= doubled_area(upright) ? diamond : upright;
}

bool could_be_symbol(const BarcodeState& state, const Quadrilateral& corners) {
    constexpr int kMinSide = 20;
    constexpr int kMaxSpan = 2000;
    const auto close = [](Point p, Point q) { return std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)) < kMinSide; };
    // A corner in the first column or on the last line may be only the place where the picture
    // ends, not a corner of the symbol.
    const auto cut_off = [&](Point corner) { return corner.x == 0 || corner.y == state.pass.lineCount - 1; };
    const Rect box = bounding_box(corners);
    return !close(corners[0], corners[1]) && !close(corners[2], corners[3]) && width_of(box) <= kMaxSpan &&
           height_of(box) <= kMaxSpan && std::ranges::none_of(corners, cut_off);
}

bool try_each_corner(BarcodeState& state, const Quadrilateral& corners) {
    for (size_t i = 0; i < corners.size(); ++i) {
        // The neighbours of corner i are i + 1 and i + 3, counted modulo 4, so corner 0 gets a
        // from 1 and b from 3. Each turn starts with a fresh candidate, because the checks write
        // into it.
        dmbar candidate{.a = corners[(i + 1) % 4],
                        .b = corners[(i + 3) % 4],
                        .c = corners[i],
                        .entry = corners[i],
                        .fromCorners = true};
        // The columns of a rectangular symbol are counted along its longer leg.
        if (distance(candidate.c, candidate.a) > distance(candidate.c, candidate.b))
            std::swap(candidate.a, candidate.b);
        if (_vk_dm_check_corners(state, candidate) && _vk_datamatrix_locate(state, candidate)) return true;
    }
    return false;
}

// Looks at the region at the threshold of the lines that crossed it.
void _vk_datamatrix_region(BarcodeState& state, const DataMatrixRegion& region) {
    const Quadrilateral corners = corners_of(region);
    if (!could_be_symbol(state, corners) || out_of_2d_time(state)) return;
    _vk_free_run_cache(state);
    // When the centre lies in a symbol that was already read, a second search is spared.
    if (lies_in_read_datamatrix(state, centre_of(bounding_box(corners)))) return;

    // The line being scanned has its own slice value and threshold; both are restored on return.
    const ScopedValue sliceValue(state.pass.sliceValue, region.sliceValue);
    const ScopedValue threshold(state.pass.lineThreshold, region.threshold);
    try_each_corner(state, corners);
}

// The first region of a pass waits for its end.
void decode_ended_regions(BarcodeState& state, int row) {
    std::vector<DataMatrixRegion>& regions = state.dataMatrix->regions;
    if (regions.empty()) return;
    for (DataMatrixRegion& region : regions) {
        // Once its front is empty, a region cannot be continued by any later line.
        std::erase_if(region.front, [&](const InkStretch& stretch) { return out_of_reach(stretch, row); });
    }
    // The reading takes place inside the predicate of remove_if, so nothing it calls may add or
    // remove regions.
    const auto decoded = [&](const DataMatrixRegion& region) {
        if (region.front.empty()) _vk_datamatrix_region(state, region);
        return region.front.empty();
    };
    // The first region is left out even when its front is empty; decode_datamatrix_regions reads
    // it later.
    regions.erase(std::remove_if(regions.begin() + 1, regions.end(), decoded), regions.end());
}

}  // namespace

void track_datamatrix_regions(BarcodeState& state, int row, std::span<const Run> runs) {
    const Pass& pass = state.pass;
    if (!state.settings->SkewedDatamatrix || pass.skewSlope != 0 || pass.skewHalfStep || !pass.plainLine) return;

    // Bars count as one stretch of ink up to the next quiet zone.
    int position = 0;
    int left = 0;
    // Even entries are light and odd ones dark. With a quiet width of 10, the runs 5, 3, 2, 4, 20,
    // 6 give the stretches 5 to 13 and 34 to 39: the gap of 2 is bridged and the gap of 20 is not.
    for (size_t bar = 1; bar < runs.size(); bar += 2) {
        position += runs[bar - 1];
        if (bar == 1 || runs[bar - 1] > pass.quietWidth) left = position;
        position += runs[bar];
        // The last bar closes its stretch whatever follows, and testing for it first keeps the
        // index below within the runs.
        if (bar + 2 >= runs.size() || runs[bar + 1] > pass.quietWidth) add_ink(state, {row, left, position - 1});
    }
    // This comes after the ink of the line has been added, or a region that the line continues
    // could be ended too early.
    decode_ended_regions(state, row);
}

// Has to run before the regions are freed, or those still waiting, the first among them, are never
// read.
void decode_datamatrix_regions(BarcodeState& state) {
    for (const DataMatrixRegion& region : state.dataMatrix->regions) _vk_datamatrix_region(state, region);
}

void _vk_free_datamatrix_regions(BarcodeState& state) {
    state.dataMatrix->regions.clear();
    // Attempts go together with the regions, so that a failure recorded here does not suppress a
    // later search.
    state.dataMatrix->attempts.clear();
}

}  // namespace vemrak
