#include "readers/matrix/datamatrix_grid.h"

#include <algorithm>
#include <array>

namespace vemrak {
namespace {

constexpr int kMaxSide = kDataMatrixSquares.back().columns;
constexpr double kLargeModule = 30;  // pixels
constexpr int kSmallestSide = kDataMatrixSquares.front().columns;

// Evenly spaced points, in pixels; pixel (0, 0) has its middle at (0, 0).
struct PointRow {
    double x, y;
    double stepX, stepY;

    double x_at(int index) const { return x + index * stepX; }
    double y_at(int index) const { return y + index * stepY; }
};

// The middles of `count` equal parts of a line that includes both its end pixels.
PointRow _vk_dm_edge_points(double fromX, double fromY, double toX, double toY, int count) {
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    const double overhang = 0.5 / std::max({std::abs(dx), std::abs(dy), 1.0});
    const double step = (1 + 2 * overhang) / count;
    const double first = step / 2 - overhang;
    return {fromX + dx * first, fromY + dy * first, dx * step, dy * step};
}

// `point` is in 1 / scale pixels.
[[gnu::always_inline]] inline bool scaled_pixel(const FinderView& view, int scale, Point point) {
    const int shift = scale - 1;
    return is_finder_pixel(view, {point.x >> shift, point.y >> shift});
}

bool _vk_dm_module_vote(const FinderView& view, const dmbar& candidate, Point point) {
    const int quarter = static_cast<int>(candidate.moduleWidth * candidate.scale / 4);
    int votes = 0;  // of 15
    for (const int i : {-1, 0, 1}) {
        for (const int k : {-1, 0, 1}) {
            const int weight = 3 - std::abs(i) - std::abs(k);
            if (scaled_pixel(view, candidate.scale, {point.x + i * quarter, point.y + k * quarter})) votes += weight;
        }
    }
    return votes > (candidate.dots ? 0 : 7);
}

struct Tally {
    int modules = 0;
    int dark = 0;
    int mismatches = 0;  // on solid and timing lines
    int timingModules = 0;
    int timingErrors = 0;
};

// A walk over the modules from the corner d, which meets each timing line before the data that it steers. Rows and
// columns count from the corner c, so each region begins with a solid line and ends with a timing line.
struct GridWalk {
    const BarcodeState& state;
    const dmbar& candidate;
    const DataMatrixSize& size;
    MappingGrid* data;  // null while only the solid and timing lines are checked

    FinderView view = finder_view(state, candidate);
    // Of the candidate, here where the walk's own stores cannot be taken to change them, so that they stay at hand from
    // module to module.
    int scale = candidate.scale;
    Point offset = candidate.offset;
    bool votes = candidate.dots || candidate.moduleWidth >= kLargeModule;  // for each module, pixels around it

    int regionWidth = size.columns / data_regions_along(size.columns);
    int regionHeight = size.rows / data_regions_along(size.rows);
    std::array<int, kMaxSide> columnCorrections{};
    Tally tally;

    // Of the row under way.
    PointRow points{};
    int rowCorrection = 0;
};

Point grid_point(const GridWalk& walk, int column) {
    const auto scaled = [&](double pixels) { return static_cast<int>((pixels + 0.5) * walk.scale); };
    return {scaled(walk.points.x_at(column)) + walk.offset.x + walk.columnCorrections[column],
            scaled(walk.points.y_at(column)) + walk.offset.y + walk.rowCorrection};
}

// Inlined, as the walk asks it of nearly every module it meets.
[[gnu::always_inline]] inline bool is_dark(const GridWalk& walk, int column) {
    const Point point = grid_point(walk, column);
    if (walk.votes) return _vk_dm_module_vote(walk.view, walk.candidate, point);
    return scaled_pixel(walk.view, walk.scale, point);
}

// The step, in pixels along `axis`, that takes a grid point back into the timing module that it is leaving. Inlined
// for the same reason as is_dark.
[[gnu::always_inline]] inline int timing_correction(const GridWalk& walk, int column, Point axis, bool expected) {
    if (walk.scale != 1) return 0;
    const Point point = grid_point(walk, column);
    const auto matches = [&](int steps) {
        return is_finder_pixel(walk.view, {point.x + steps * axis.x, point.y + steps * axis.y}) == expected;
    };
    if (matches(-1) && !(matches(0) && matches(+1))) return -1;
    return matches(+1) && !matches(0) ? +1 : 0;
}

// Returns whether the module differs from what is expected of it.
bool check_module(GridWalk& walk, int column, bool expected) {
    const bool dark = is_dark(walk, column);
    ++walk.tally.modules;
    walk.tally.dark += dark;
    walk.tally.mismatches += dark != expected;
    return dark != expected;
}

void check_timing_module(GridWalk& walk, int column, bool expected) {
    ++walk.tally.timingModules;
    walk.tally.timingErrors += check_module(walk, column, expected);
}

void walk_timing_row(GridWalk& walk) {
    int correction = 0;
    for (int column = walk.size.columns - 1; column >= 0; --column) {
        const bool expected = column % 2 == 0;
        walk.columnCorrections[column] = correction;
        correction += timing_correction(walk, column, {1, 0}, expected);
        walk.columnCorrections[column] = correction;
        check_timing_module(walk, column, expected);
    }
}

void walk_solid_or_data_row(GridWalk& walk, int row) {
    const bool solid = row % walk.regionHeight == 0;
    for (int first = walk.size.columns - walk.regionWidth; first >= 0; first -= walk.regionWidth) {
        const int last = first + walk.regionWidth - 1;
        const bool expected = row % 2 == 0;
        if (row > 0) walk.rowCorrection += timing_correction(walk, last, {0, 1}, expected);
        check_timing_module(walk, last, expected);
        if (solid) {
            for (int column = last - 1; column > first; --column) check_module(walk, column, true);
        } else if (walk.data) {
            for (int column = last - 1; column > first; --column) walk.data->push_back(is_dark(walk, column));
        }
        check_module(walk, first, true);
    }
}

// The modules that the check of the solid and timing lines looks at: every one of their rows, and the two ends of each
// region along every other row.
constexpr int frame_modules(const DataMatrixSize& size) {
    const int regionRows = data_regions_along(size.rows);
    const int regionColumns = data_regions_along(size.columns);
    return 2 * regionRows * size.columns + (size.rows - 2 * regionRows) * 2 * regionColumns;
}

int modules_per_mismatch(const DataMatrixSize& size) {
    return size.rows <= 12 && size.columns <= 12 ? 7 : 4;
}

bool frame_holds(const Tally& tally, const DataMatrixSize& size) {
    const bool narrow = size.rows <= kSmallestSide || size.columns <= kSmallestSide;
    return modules_per_mismatch(size) * tally.mismatches <= tally.modules &&
           !(narrow && 5 * tally.timingErrors > tally.timingModules);
}

// Whether the frame fails whatever the modules left to check hold, and its share of dark modules lies on the same side
// of each bound for any count of dark ones that they may add, so that the share so far tells as much as the whole.
bool frame_settled(const Tally& tally, const DataMatrixSize& size) {
    const int modules = frame_modules(size);
    const int unchecked = modules - tally.modules;
    const auto decided = [&](int percent) {
        return 100 * tally.dark >= percent * modules || 100 * (tally.dark + unchecked) < percent * modules;
    };
    return modules_per_mismatch(size) * tally.mismatches > modules && decided(kFewestDarkPercent) &&
           decided(kMostDarkPercent + 1);
}

enum class WalkEnd { kWhole, kImpatient, kSettled };

// Only the check of the frame stops before the last row.
WalkEnd walk_grid(GridWalk& walk) {
    const dmbar& candidate = walk.candidate;
    const int rows = walk.size.rows;
    const PointRow left = _vk_dm_edge_points(candidate.c.x, candidate.c.y, candidate.a.x, candidate.a.y, rows);
    const PointRow right = _vk_dm_edge_points(candidate.b.x, candidate.b.y, candidate.d().x, candidate.d().y, rows);
    for (int row = rows - 1; row >= 0; --row) {
        walk.points =
            _vk_dm_edge_points(left.x_at(row), left.y_at(row), right.x_at(row), right.y_at(row), walk.size.columns);
        walk.rowCorrection = 0;
        if ((row + 1) % walk.regionHeight == 0) {
            walk_timing_row(walk);
        } else {
            walk_solid_or_data_row(walk, row);
        }
        if (walk.data) continue;
        const bool impatient = row == rows - 1 && walk.state.settings->DataMatrixSearchLevel < 4;
        if (impatient && walk.tally.mismatches >= walk.size.columns / 2.1) return WalkEnd::kImpatient;
        if (frame_settled(walk.tally, walk.size)) return WalkEnd::kSettled;
    }
    return WalkEnd::kWhole;
}

}  // namespace

std::optional<DataGrid> createDataGrid(const BarcodeState& state, dmbar& candidate, const DataMatrixSize& size) {
    VK_TRACE(state, "createDataGrid\n");
    GridWalk check{state, candidate, size, nullptr};
    const WalkEnd end = walk_grid(check);
    const bool holds = end == WalkEnd::kWhole && frame_holds(check.tally, size);
    const Tally& frame = check.tally;
    const int frameModules = end == WalkEnd::kSettled ? frame_modules(size) : frame.modules;

    DataGrid grid{.timerErrors = size.columns <= kSmallestSide ? frame.timingErrors : 0};
    if (holds) {
        grid.modules.reserve(static_cast<size_t>(size.mappingRows()) * size.mappingColumns());
        GridWalk sampling{state, candidate, size, &grid.modules};
        walk_grid(sampling);
    }
    const auto darkData = static_cast<int>(std::ranges::count(grid.modules, 1));
    candidate.darkPercent = (frame.dark + darkData) * 100 / (frameModules + static_cast<int>(grid.modules.size()));
    VK_TRACE(state, "TimerErrors = %d, TimerPixelCount = %d, dmbar->timerErrors = %d\n", frame.timingErrors,
             frame.timingModules, grid.timerErrors);
    if (!holds) return std::nullopt;

    // The walk took each row from its right end.
    for (auto row = grid.modules.begin(); row != grid.modules.end(); row += size.mappingColumns()) {
        std::reverse(row, row + size.mappingColumns());
    }
    return grid;
}

}  // namespace vemrak
