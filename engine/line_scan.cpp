#include "engine/line_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/run_lanes.h"

namespace vemrak {
namespace {

using platform::kRunLanes;
using platform::Lanes8;
using platform::load_runs8;
using platform::Runs8;
using platform::splat_runs8;

static_assert(kRunLanes <= kRunSlack, "a block of runs may reach into the line's slack");

// The first of runs[from] to runs[to - 1] wider than `limit`, else `to` (or `from` if that lies beyond). Reads up to 7
// runs past `to`.
int first_run_above(const Run* runs, int from, int to, int limit) {
    const Runs8 limits = splat_runs8(limit);
    for (int i = from; i < to; i += kRunLanes) {
        const int lane = platform::first_lane(platform::above(load_runs8(runs + i), limits));
        if (lane < kRunLanes) return std::min(i + lane, to);
    }
    return std::max(from, to);
}

// A scale in every lane, so that the walk by blocks need not take it out of the vectors and put it back.
struct ScaleLanes {
    Runs8 narrowest, widest;
};

// Lane by lane, the narrowest and the widest of the runs that have been in that lane.
void widen(ScaleLanes& lanes, Runs8 block) {
    lanes.narrowest = platform::lane_min(lanes.narrowest, block);
    lanes.widest = platform::lane_max(lanes.widest, block);
}

// The scale of all lanes, in every lane.
ScaleLanes spread(ScaleLanes lanes) {
    return {.narrowest = platform::spread_lanes(lanes.narrowest, platform::lane_min),
            .widest = platform::spread_lanes(lanes.widest, platform::lane_max)};
}

// What a block of runs is held against: a run outside [lower, upper] may end the symbol. A bar is only held against the
// limit; a space also against the scale, for it may be no wider than twice the widest run, nor about a third of the
// narrowest.
struct BlockBounds {
    Runs8 lower, upper;
};

// For whole numbers, 3 * run + 3 <= narrowest is run < narrowest / 3.
BlockBounds block_bounds(Runs8 limits, Lanes8 isSpace, ScaleLanes scale) {
    const auto spaces = reinterpret_cast<Runs8>(isSpace);
    return {.lower = scale.narrowest / 3 & spaces,
            .upper = (platform::lane_min(limits, platform::doubled(scale.widest)) & spaces) | (limits & ~spaces)};
}

// The lanes of a block whose runs lie within their bounds.
Lanes8 lanes_within(Runs8 block, const BlockBounds& bounds) {
    using platform::excess;
    return (excess(block, bounds.upper) | excess(bounds.lower, block)) == Runs8{};
}

// Whether one of 8 runs might end the symbol. Each space is held against the scale at the block's start: the scale only
// grows wider and narrower from there, so a block that passes holds no end.
bool block_may_end(Runs8 block, const BlockBounds& bounds) {
    return !platform::all_lanes(lanes_within(block, bounds));
}

// The scale before each run of a block: that of the runs before the block, in every lane, widened by the runs of the
// block in the lanes below. The narrowest are found as the widest of the complements, for which the zeros moved in
// below lane 0 take no part.
ScaleLanes scale_before_each(Runs8 block, ScaleLanes scale) {
    using platform::widest_below;
    return {.narrowest = platform::lane_min(scale.narrowest, ~widest_below(~block)),
            .widest = platform::lane_max(scale.widest, widest_below(block))};
}

// The first lane of a block whose run is outside its bounds, or kRunLanes.
int first_lane_outside(Runs8 block, const BlockBounds& bounds) {
    return platform::first_lane(~lanes_within(block, bounds));
}

// From run `count` on, once the scale (`lanes`, spread) has settled. Each block is held first against a scale that may
// lag behind, as spreading the lanes costs more than the test: a lagging scale is no wider, so it passes no block that
// the scale would stop. A block that the scale stops, and the last block, which may reach past the available runs, are
// searched for the end with the scale before each run.
int count_runs_in_scale(const Run* runs, int count, int available, int limit, ScaleLanes lanes) {
    constexpr Lanes8 kEvenLanes = {-1, 0, -1, 0, -1, 0, -1, 0}, kOddLanes = ~kEvenLanes;
    // The walk steps by whole blocks, so the spaces stay in the same lanes.
    const Lanes8 isSpace = count & 1 ? kEvenLanes : kOddLanes;
    const Runs8 limits = splat_runs8(limit);
    BlockBounds lagging = block_bounds(limits, isSpace, lanes);
    for (; count < available; count += kRunLanes) {
        const Runs8 block = load_runs8(runs + count);
        const bool isLast = count + kRunLanes > available;
        if (isLast || block_may_end(block, lagging)) {
            lanes = spread(lanes);
            lagging = block_bounds(limits, isSpace, lanes);
            if (isLast || block_may_end(block, lagging)) {
                const int end =
                    first_lane_outside(block, block_bounds(limits, isSpace, scale_before_each(block, lanes)));
                if (end < std::min(kRunLanes, available - count)) return count + end;
            }
        }
        widen(lanes, block);
    }
    return available;
}

constexpr int kSettledRuns = 21;  // by now the narrowest and the widest element have been seen

// The first of runs[1] to runs[20] wider than `limit`, else kSettledRuns; and the scale of those runs, lane by lane.
// Three blocks of 8 that overlap hold them; they are read once for both, and runs[0] is never wider than the limit.
// Every block is tested, and their lanes are put together in the bits of a word, so that where the wide run stands
// costs no branch that the processor could guess wrong.
int settle_scale(const Run* runs, int limit, ScaleLanes& scale) {
    constexpr int kBlockStarts[] = {0, kRunLanes, kSettledRuns - kRunLanes};
    const Runs8 limits = splat_runs8(limit);
    scale = {.narrowest = load_runs8(runs), .widest = load_runs8(runs)};
    uint64_t wideLanes = uint64_t{1} << kSettledRuns;  // stops the count when no lane is wider
    for (const int start : kBlockStarts) {
        const Runs8 block = load_runs8(runs + start);
        wideLanes |= uint64_t{platform::lane_bits(platform::above(block, limits))} << start;
        widen(scale, block);
    }
    return std::countr_zero(wideLanes);
}

}  // namespace

int next_wide_space_by_blocks(const Run* runs, int space, int end, int quietWidth, int& position) {
    const Runs8 limits = splat_runs8(quietWidth - 1);
    for (;; space += kRunLanes) {
        const Runs8 block = load_runs8(runs + space);
        // Spaces stand in the even lanes; a wide bar makes the space after it the one.
        const int wide = platform::first_lane(platform::above(block, limits));
        const int passed = std::min(wide + (wide & 1), end - space);
        if (wide < kRunLanes || passed < kRunLanes) {
            position += platform::sum_of_lanes(block, passed);
            return space + passed;
        }
        position += platform::sum_of_lanes(block, kRunLanes);
    }
}

int count_longer_symbol_runs(const Run* runs, int available, int limit) {
    // Until the scale has settled, only a run wider than the limit ends the symbol. Past the available runs the three
    // blocks may reach beyond the line's slack; within it, what stands past them counts for nothing.
    constexpr int kFewestForBlocks = kSettledRuns - kRunSlack;
    if (available < kFewestForBlocks) return first_run_above(runs, 1, available, limit);
    ScaleLanes scale;
    const int count = std::min(settle_scale(runs, limit, scale), available);
    if (count < kSettledRuns || available == kSettledRuns) return count;
    return count_runs_in_scale(runs, count, available, limit, spread(scale));
}

}  // namespace vemrak
