/*
 * Finds areas that look like a linear barcode whose bars run along the scanned rows. Row by row,
 * track_unread_regions cuts the runs into light and dark segments and offers them to the regions
 * they overlap, whose counters grow with each match. Once the rows are done, report_unread picks
 * the largest region that passes is_like_a_barcode. Rows have to come in sequence, since bars and
 * their thickness are told from the distance to the last dark row.
 */
#include "engine/unread_regions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/report.h"
#include "engine/state.h"

namespace vemrak {
namespace {

constexpr int kDroppedInkLimit = 3;
constexpr int kShortestLightSegment = 30;
constexpr int kLeastClearance = 6;  // between a bar's ends and other ink
constexpr int kFarthestRow = 30;
constexpr int kLeastOverlap = 20;

struct Segment {
    int row, start, end;
};

bool is_like_a_barcode(const BarcodeState& state, const UnreadRegion& region) {
    constexpr int kFewestTransitions = 10, kMostBars = 100;
    constexpr int kFewestLightSegments = 20, kFewestDarkSegments = 40;
    constexpr int kThickestBar = 30, kShortestSymbol = 301;
    return region.bars >= state.engine.Unread1DMinBars && region.bars <= kMostBars &&
           region.transitions >= kFewestTransitions && region.transitions <= kMostBars &&
           region.lightSegmentsBetweenBars >= kFewestLightSegments && region.darkSegments >= kFewestDarkSegments &&
           region.thickestBar <= kThickestBar && height_of(region.extent) >= kShortestSymbol;
}

bool is_within_reach(const UnreadRegion& region, int row) {
    return std::abs(row - region.lastDarkRow) <= kFarthestRow;
}

bool matches(const UnreadRegion& region, const Segment& segment) {
    // `start` and `end` hold the stretch common to the region's dark segments, so a new segment
    // has to overlap that, not the wider extent.
    return is_within_reach(region, segment.row) &&
           std::min(region.end, segment.end) - std::max(region.start, segment.start) >= kLeastOverlap;
}

Rect extent_of(const Segment& segment) {
    return {segment.start, segment.row, segment.end, segment.row};
}

void add_dark_segment(UnreadRegion& region, const Segment& segment) {
    // Taken before lastDarkRow moves on. After row 10, a segment in row 11 thickens the bar by 1,
    // a second one in row 10 by 0, and one in row 13 starts a new bar.
    const int distance = std::abs(segment.row - region.lastDarkRow);
    if (distance > 1) {
        ++region.bars;
    } else {
        region.barThickness += distance;
    }
    region.thickestBar = std::max(region.thickestBar, region.barThickness);
    region.extent = union_of(region.extent, extent_of(segment));
    region.start = std::max(region.start, segment.start);
    region.end = std::min(region.end, segment.end);
    region.lastDarkRow = segment.row;
    // Copied at dark segments only, so light rows after the last bar do not count as lying between
    // bars.
    region.lightSegmentsBetweenBars = region.lightSegments;
    region.inBar = true;
    ++region.darkSegments;
}

void offer_dark_segment(std::vector<UnreadRegion>& regions, const Segment& segment) {
    bool matched = false;
    for (UnreadRegion& region : regions) {
        if (!matches(region, segment)) continue;
        add_dark_segment(region, segment);
        matched = true;
    }
    // A segment may feed several regions. A new one is added only after the loop, as growing the
    // vector inside it would invalidate the iteration.
    if (matched) return;
    regions.push_back(
        {.extent = extent_of(segment), .start = segment.start, .end = segment.end, .lastDarkRow = segment.row});
}

void offer_light_segment(std::vector<UnreadRegion>& regions, const Segment& segment) {
    for (UnreadRegion& region : regions) {
        if (!matches(region, segment)) continue;
        // Adds 1 only for the first light segment after a bar, as inBar is cleared right after.
        region.transitions += region.inBar;
        region.inBar = false;
        region.barThickness = 0;
        ++region.lightSegments;
    }
}

}  // namespace

void track_unread_regions(const BarcodeState& state, std::vector<UnreadRegion>& regions, int row, Run* runs,
                          int count) {
    // Regions out of reach that already look like a barcode are kept for report_unread.
    std::erase_if(regions, [&](const UnreadRegion& region) {
        return !is_within_reach(region, row) && !is_like_a_barcode(state, region);
    });
    // Even runs are light and odd ones dark. An even count ends the loop on a dark run; the light
    // rest of the line follows below. Runs of 40, 35 and 50 give light 0 to 40, dark 40 to 75, and
    // light from 75 to the end of the line.
    count = merge_narrow_runs(runs, count, kDroppedInkLimit) & ~1;
    int position = 0;
    for (int i = 0; i < count; position += runs[i++]) {
        const Segment segment{row, position, position + runs[i]};
        if (i % 2 == 0) {
            // The clearance is not asked of the first dark run on its left or of the last one on
            // its right, where only the margin lies.
            if (runs[i] >= kShortestLightSegment) offer_light_segment(regions, segment);
        } else if (runs[i] >= state.engine.Unread1DMinHeight && (i == 1 || runs[i - 1] >= kLeastClearance) &&
                   (i >= count - 2 || runs[i + 1] >= kLeastClearance)) {
            offer_dark_segment(regions, segment);
        }
    }
    offer_light_segment(regions, {row, position, state.pass.lineLength});
}

void report_unread(BarcodeState& state, const std::vector<UnreadRegion>& regions) {
    const auto area = [&](const UnreadRegion& region) {
        return is_like_a_barcode(state, region) ? width_of(region.extent) * height_of(region.extent) : 0;
    };
    const auto largest = std::ranges::max_element(regions, {}, area);
    if (largest == regions.end() || area(*largest) == 0) return;
    // The divisor is not zero, as a region with an area has at least 20 light segments between its
    // bars. 60 dark to 20 light gives exactly 3.0 and is refused; no smaller region is tried
    // instead.
    const double darkToLight = static_cast<double>(largest->darkSegments) / largest->lightSegments;
    if (darkToLight <= 0.33 || darkToLight >= 3.0) return;
    add_unread_symbol(state, _vk_map_skew_rect(state, largest->extent), largest->extent.top);
}

}  // namespace vemrak
