#include "readers/matrix/datamatrix_grid.h"

#include <algorithm>
#include <array>

namespace vemrak {
namespace {

constexpr int kMaxSide = kDataMatrixSquares.back().columns;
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
bool scaled_pixel(const BarcodeState& state, const dmbar& candidate, Point point) {
    return point.x >= 0 && point.y >= 0 &&
           _vk_dm_pixel(state, candidate, point.x / candidate.scale, point.y / candidate.scale);
}

bool _vk_dm_module_vote(const BarcodeState& state, const dmbar& candidate, Point point) {
    constexpr double kLargeModule = 30;
    if (!candidate.dots && candidate.moduleWidth < kLargeModule) return scaled_pixel(state, candidate, point);

    const int quarter = static_cast<int>(candidate.moduleWidth * candidate.scale / 4);
    int votes = 0;  // of 15
    for (const int i : {-1, 0, 1}) {
        for (const int k : {-1, 0, 1}) {
            const int weight = 3 - std::abs(i) - std::abs(k);
            if (scaled_pixel(state, candidate, {point.x + i * quarter, point.y + k * quarter})) votes += weight;
        }
    }
    return votes > (candidate.dots ? 0 : 7);
}

// What a row or a column is within its region. They count from the corner c.
enum class Line { kSolid, kData, kTiming };

Line kind_of_line(int index, int regionSide) {
    const int within = index % regionSide;
    return within == 0 ? Line::kSolid : (within == regionSide - 1 ? Line::kTiming : Line::kData);
}

struct Tally {
    int modules = 0;
    int dark = 0;
    int mismatches = 0;  // on solid and timing lines
    int timingModules = 0;
    int timingErrors = 0;
};

// A walk over the modules from the corner d, which meets each timing line before the data that it steers.
struct GridWalk {
    const BarcodeState& state;
    const dmbar& candidate;
    const DataMatrixSize& size;
    MappingGrid* data;  // null while only the solid and timing lines are checked

    std::array<int, kMaxSide> columnCorrections{};
    Tally tally;
};

// The step, in pixels along `axis`, that takes a grid point back into the timing module that it is leaving.
int timing_correction(const GridWalk& walk, Point point, Point axis, bool expected) {
    const auto matches = [&](int steps) {
        return _vk_dm_pixel(walk.state, walk.candidate, point.x + steps * axis.x, point.y + steps * axis.y) == expected;
    };
    if (walk.candidate.scale != 1) return 0;
    if (matches(-1) && !(matches(0) && matches(+1))) return -1;
    return matches(+1) && !matches(0) ? +1 : 0;
}

void count_frame_module(Tally& tally, bool dark, bool expected, bool timing) {
    ++tally.modules;
    tally.dark += dark;
    tally.mismatches += dark != expected;
    tally.timingModules += timing;
    tally.timingErrors += timing && dark != expected;
}

void walk_row(GridWalk& walk, int row, const PointRow& points) {
    const dmbar& candidate = walk.candidate;
    const int regionWidth = walk.size.columns / data_regions_along(walk.size.columns);
    const Line rowKind = kind_of_line(row, walk.size.rows / data_regions_along(walk.size.rows));
    const auto scaled = [&](double pixels) { return static_cast<int>(std::floor((pixels + 0.5) * candidate.scale)); };
    Point correction;
    for (int column = walk.size.columns - 1; column >= 0; --column) {
        const Line columnKind = kind_of_line(column, regionWidth);
        const bool isData = rowKind == Line::kData && columnKind == Line::kData;
        if (isData && !walk.data) continue;
        if (rowKind != Line::kTiming) correction.x = walk.columnCorrections[column];
        const auto point = [&] {
            return Point{scaled(points.x_at(column)) + candidate.offset.x + correction.x,
                         scaled(points.y_at(column)) + candidate.offset.y + correction.y};
        };
        if (isData) {
            walk.data->push_back(_vk_dm_module_vote(walk.state, candidate, point()));
            continue;
        }
        bool expected = true;
        if (rowKind == Line::kTiming) {
            expected = column % 2 == 0;
            correction.x += timing_correction(walk, point(), {1, 0}, expected);
            walk.columnCorrections[column] = correction.x;
        } else if (columnKind == Line::kTiming) {
            expected = row % 2 == 0;
            if (row > 0) correction.y += timing_correction(walk, point(), {0, 1}, expected);
        }
        count_frame_module(walk.tally, _vk_dm_module_vote(walk.state, candidate, point()), expected,
                           rowKind == Line::kTiming || columnKind == Line::kTiming);
    }
}

// Returns false when it gave up after the first row.
bool walk_grid(GridWalk& walk) {
    const dmbar& candidate = walk.candidate;
    const int rows = walk.size.rows;
    const PointRow left = _vk_dm_edge_points(candidate.c.x, candidate.c.y, candidate.a.x, candidate.a.y, rows);
    const PointRow right = _vk_dm_edge_points(candidate.b.x, candidate.b.y, candidate.d().x, candidate.d().y, rows);
    for (int row = rows - 1; row >= 0; --row) {
        walk_row(
            walk, row,
            _vk_dm_edge_points(left.x_at(row), left.y_at(row), right.x_at(row), right.y_at(row), walk.size.columns));
        const bool impatient = row == rows - 1 && walk.state.settings->DataMatrixSearchLevel < 4;
        if (impatient && walk.tally.mismatches >= walk.size.columns / 2.1) return false;
    }
    return true;
}

bool frame_holds(const Tally& tally, const DataMatrixSize& size) {
    const int modulesPerMismatch = size.rows <= 12 && size.columns <= 12 ? 7 : 4;
    const bool narrow = size.rows <= kSmallestSide || size.columns <= kSmallestSide;
    return modulesPerMismatch * tally.mismatches <= tally.modules &&
           !(narrow && 5 * tally.timingErrors > tally.timingModules);
}

}  // namespace

std::optional<DataGrid> createDataGrid(const BarcodeState& state, dmbar& candidate, const DataMatrixSize& size) {
    VK_TRACE(state, "createDataGrid\n");
    GridWalk check{state, candidate, size, nullptr};
    const bool holds = walk_grid(check) && frame_holds(check.tally, size);
    const Tally& frame = check.tally;

    DataGrid grid{.timerErrors = size.columns <= kSmallestSide ? frame.timingErrors : 0};
    if (holds) {
        grid.modules.reserve(static_cast<size_t>(size.mappingRows()) * size.mappingColumns());
        GridWalk sampling{state, candidate, size, &grid.modules};
        walk_grid(sampling);
    }
    const auto darkData = static_cast<int>(std::ranges::count(grid.modules, 1));
    candidate.darkPercent = (frame.dark + darkData) * 100 / (frame.modules + static_cast<int>(grid.modules.size()));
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
