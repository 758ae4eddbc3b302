/*
 * Judges three corners as a finder, then tries the sizes that fit them until one decodes. The
 * corner check comes first, because it records how the legs compare and the search for squares
 * depends on that. The search straightens the corners, counts modules along both timing edges and
 * reads squares before rectangles, each at up to nine grid offsets. Finished searches are kept in
 * the shared state, so that a repeated candidate is answered from there. The search level sets how
 * many sizes and offsets are tried.
 */
#include "readers/matrix/datamatrix_locate.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/time_out.h"
#include "readers/matrix/datamatrix_grid.h"
#include "readers/matrix/datamatrix_measure.h"
#include "readers/matrix/datamatrix_read.h"
#include "readers/matrix/datamatrix_sizes.h"
#include "readers/matrix/datamatrix_state.h"

namespace vemrak {
namespace {

// Below this many pixels a module, the grid is placed to half a pixel.
constexpr double kSmallModule = 4;

// After kGoOn the rectangles still get their turn; kGiveUp skips them as well.
enum class Search { kDecoded, kGoOn, kGiveUp };

DataMatrixAttempt attempt_of(const BarcodeState& state, const dmbar& candidate) {
    return {.corners = {to_bitmap(state, candidate.a), to_bitmap(state, candidate.b), to_bitmap(state, candidate.c)},
            .nModules = candidate.nModules,
            .sliceValue = state.pass.sliceValue,
            .moduleWidth = candidate.moduleWidth,
            .dots = candidate.dots};
}

// Each corner is compared with its namesake, so the same symbol with a and b exchanged does not
// match.
bool corners_within(const DataMatrixAttempt& first, const DataMatrixAttempt& second, int pixels) {
    return std::ranges::equal(first.corners, second.corners, [&](Point p, Point q) {
        return std::abs(p.x - q.x) <= pixels && std::abs(p.y - q.y) <= pixels;
    });
}

bool settles(const DataMatrixAttempt& earlier, const DataMatrixAttempt& attempt) {
    constexpr int kSameSymbolPixels = 16;
    // A decoded symbol also settles candidates whose corners all lie within 16 pixels of its own
    // in x and in y.
    if (earlier.decoded) return corners_within(earlier, attempt, kSameSymbolPixels);
    // A failure settles only a repeat of itself, since a slightly different grid may still
    // succeed. The widths must also fall on the same side of kSmallModule, because try_sizes
    // derives the scale from that: 3.8 and 4.2 differ by just 0.4 but are sampled differently.
    return corners_within(earlier, attempt, 0) && earlier.nModules == attempt.nModules &&
           earlier.sliceValue == attempt.sliceValue && earlier.dots == attempt.dots &&
           std::abs(earlier.moduleWidth - attempt.moduleWidth) <= 0.5 &&
           (earlier.moduleWidth < kSmallModule) == (attempt.moduleWidth < kSmallModule);
}

// The unshifted grid must stay first, because is_hopeless judges that one alone. At levels above 4
// the shift is a quarter of a module, rounded down: a width of 10 gives 2. Otherwise it is 1.
std::array<Point, 9> grid_offsets(const BarcodeState& state, const dmbar& candidate) {
    const bool wide = state.settings->DataMatrixSearchLevel > 4 && candidate.moduleWidth > kSmallModule;
    const int n = wide ? static_cast<int>(candidate.moduleWidth / 4) : 1;
    return {{{0, 0}, {0, -n}, {0, n}, {-n, 0}, {-n, -n}, {-n, n}, {n, 0}, {n, -n}, {n, n}}};
}

// About half the modules of a symbol are dark. A shifted grid proves nothing: its first row may have left the symbol.
bool is_hopeless(const BarcodeState& state, const dmbar& candidate) {
    if (candidate.offset.x != 0 || candidate.offset.y != 0) return false;
    const int level = state.settings->DataMatrixSearchLevel;
    // Level 4 still gives up on too little ink but no longer on too much, and from level 5 on
    // neither ends the search.
    return (level < 5 && candidate.darkPercent < kFewestDarkPercent) ||
           (level < 4 && candidate.darkPercent > kMostDarkPercent);
}

// Asked after a failed read, so the low levels spend one read on squares and then turn to the
// rectangles.
bool one_square_read_only(const BarcodeState& state, const dmbar& candidate) {
    const int level = state.settings->DataMatrixSearchLevel;
    return level <= 1 || (level == 2 && candidate.moduleWidth > kSmallModule) ||
           (level <= 4 && candidate.equalisedLegs);
}

Search try_squares(BarcodeState& state, dmbar& candidate, const SizeEstimates& across, const SizeEstimates& along) {
    for (const int side : across) {
        if (side == kNoEstimate) continue;
        // Both edges of a square must allow the same side. Legs marked as unequal cannot agree, so
        // there the count of columns decides alone.
        if (!candidate.unequalLegs && std::ranges::count(along, side) == 0) continue;
        for (const Point offset : grid_offsets(state, candidate)) {
            candidate.offset = offset;
            if (_vk_read_datamatrix(state, candidate, side, side)) return Search::kDecoded;
            // The failed read has just recorded the share of dark modules that is_hopeless looks
            // at, so this test has to follow it.
            if (is_hopeless(state, candidate) || out_of_2d_time(state)) return Search::kGiveUp;
            if (one_square_read_only(state, candidate)) return Search::kGoOn;
        }
    }
    return Search::kGoOn;
}

bool try_rectangles(BarcodeState& state, dmbar& candidate, int columns) {
    constexpr int kMinTolerance = 2;
    constexpr int kMaxTolerance = 4;
    const auto sizes = rectangle_support(state.settings->DataMatrixRectangleSupport).sizes;
    const auto miss = [&](const DataMatrixSize& size) { return std::abs(size.columns - columns); };
    // The minimum below must not be taken of an empty range.
    if (sizes.empty()) return false;
    // The nearest size sets the tolerance: if it misses by 4, others that miss by 4 are read too;
    // if it misses by 0, those within 2 are. Corners taken from a region skip this filter and get
    // all the sizes.
    const int tolerance = std::max(miss(std::ranges::min(sizes, {}, miss)), kMinTolerance);
    if (tolerance > kMaxTolerance && !candidate.fromCorners) return false;

    for (const DataMatrixSize& size : sizes) {
        if (miss(size) > tolerance && !candidate.fromCorners) continue;
        if (out_of_2d_time(state)) return false;
        for (const Point offset : grid_offsets(state, candidate)) {
            candidate.offset = offset;
            if (_vk_read_datamatrix(state, candidate, size.columns, size.rows)) return true;
            // Below level 4 each size is read on the unshifted grid only.
            if (state.settings->DataMatrixSearchLevel < 4) break;
        }
    }
    return false;
}

bool try_sizes(BarcodeState& state, dmbar& candidate) {
    const std::optional<SizeEstimates> across = _vk_dm_module_count(state, candidate, Axis::kColumns);
    if (!across) return false;
    const std::optional<SizeEstimates> along = _vk_dm_module_count(state, candidate, Axis::kRows);
    if (!along) return false;

    candidate.scale = candidate.moduleWidth < kSmallModule ? 2 : 1;
    const Search squares = try_squares(state, candidate, *across, *along);
    // The first estimate is always a real side, never kNoEstimate, so it can serve as a count of
    // columns.
    return squares == Search::kDecoded ||
           (squares == Search::kGoOn && try_rectangles(state, candidate, across->front()));
}

}  // namespace

bool _vk_dm_check_corners(const BarcodeState& state, dmbar& candidate) {
    constexpr double kMinSquaredLength = 200;
    constexpr double kMinAngle = 0.78, kMaxAngle = 2.36;  // radians
    const double base = distance(candidate.c, candidate.b);
    const double leg = distance(candidate.c, candidate.a);
    const double diagonal = distance(candidate.a, candidate.b);
    // The shortest line must be about 14.1 pixels long, which also keeps the divisions below away
    // from zero.
    if (std::min({base * base, leg * leg, diagonal * diagonal}) < kMinSquaredLength) return false;

    const double difference = std::abs(base - leg);
    // With a module of 5, legs of 60 and 50 count as unequal and escape the ratio test. If the
    // base is 60 and the other leg 20, the gap of 40 is not below 30, so their ratio of 3 is
    // tested.
    candidate.unequalLegs = difference > candidate.moduleWidth / 2 && difference < base / 2;
    if (!candidate.unequalLegs) {
        candidate.legRatio = std::max(base, leg) / std::min(base, leg);
        if (candidate.legRatio > rectangle_support(state.settings->DataMatrixRectangleSupport).maxLegRatio)
            return false;
    }
    // By the law of cosines, this is the angle at c. The cosine falls as the angle grows, so the
    // smallest angle gives the upper bound; the range is roughly 45 to 135 degrees.
    const double cosine = (base * base + leg * leg - diagonal * diagonal) / (2 * base * leg);
    return cosine <= std::cos(kMinAngle) && cosine >= std::cos(kMaxAngle);
}

bool _vk_datamatrix_locate(BarcodeState& state, dmbar candidate) {
    VK_TRACE(state, "Other corner = %d, %d\n", candidate.d().x, candidate.d().y);
    std::vector<DataMatrixAttempt>& attempts = state.dataMatrix->attempts;
    // Taken before the corners are adjusted, so that a repeat of the same raw corners is
    // recognised.
    DataMatrixAttempt attempt = attempt_of(state, candidate);
    const auto earlier = std::ranges::find_if(attempts, [&](const auto& other) { return settles(other, attempt); });
    if (earlier != attempts.end()) return earlier->decoded;

    adjustCornersNormal(state, candidate);
    attempt.decoded = try_sizes(state, candidate);
    attempts.push_back(attempt);
    return attempt.decoded;
}

}  // namespace vemrak
