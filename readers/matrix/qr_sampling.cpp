#include "readers/matrix/qr_sampling.h"

#include <cmath>
#include <cstdlib>

#include "readers/matrix/qr_timing.h"

namespace vemrak {
namespace {

constexpr int kFirstTimingModule = 7;
constexpr int kAnchorInset = 6;  // modules from the last alignment pattern to the outermost row and column

// From this module width on, the outermost rows are sampled a quarter of a module further in.
constexpr double kLargeModule = 8;
constexpr double kEdgeRowInset = 0.25;

struct Segment {
    QrVector from, to;

    QrVector at(double share) const { return lerp(from, to, share); }
};

// The two columns of modules along which rows are placed: the left one through the finders, the right one through the
// alignment pattern. Each has its points in the first row, the finders' row, at the lower pattern and in the last row.
struct Rail {
    QrVector top, upper, lower, bottom;
};

struct Rails {
    Rail left, right;
};

// `taper` is the width of the symbol's top over that of its bottom; its rows are spaced in proportion.
Rails lay_rails(const QrSymbol& symbol, double taper) {
    const QrVector corner = qr_vector(symbol.finders[0].centre);
    const QrVector bottom = qr_vector(symbol.finders[2].centre);
    const QrVector anchor = qr_vector(symbol.anchor);
    const double spacing = symbol.finder_spacing();
    const QrVector aboveAnchor = lerp(qr_vector(symbol.finders[1].centre), corner, kQrFinderInset / spacing);

    const QrVector leftStep = (bottom - corner) * (1 / spacing);
    const QrVector rightStep = (anchor - aboveAnchor) * (1 / (spacing - kQrFinderInset));
    return {.left = {.top = corner - leftStep * (kQrFinderInset * taper),
                     .upper = corner,
                     .lower = bottom,
                     .bottom = bottom + leftStep * (kQrFinderInset / taper)},
            .right = {.top = aboveAnchor - rightStep * (kQrFinderInset * taper),
                      .upper = aboveAnchor,
                      .lower = anchor,
                      .bottom = anchor + rightStep * (kAnchorInset / taper)}};
}

std::optional<Rails> lay_rails_in_perspective(const QrSymbol& symbol) {
    const Rails even = lay_rails(symbol, 1);
    const QrVector topEdge = even.right.top - even.left.top;
    const QrVector bottomEdge = even.right.bottom - even.left.bottom;
    const bool across = std::abs(topEdge.x) > std::abs(topEdge.y);
    const double topLength = std::abs(across ? topEdge.x : topEdge.y);
    const double bottomLength = std::abs(across ? bottomEdge.x : bottomEdge.y);
    if (topLength < 1 || bottomLength < 1) return std::nullopt;
    return lay_rails(symbol, topLength / bottomLength);
}

// Where a row crosses the two rails.
Segment rail_crossings(const QrSymbol& symbol, const Rails& rails, int row) {
    const auto& [left, right] = rails;
    const double edgeInset = symbol.moduleWidth >= kLargeModule ? kEdgeRowInset : 0;
    if (row <= kQrFinderInset) {
        const double share = (row == 0 ? edgeInset : row) / kQrFinderInset;
        return {lerp(left.top, left.upper, share), lerp(right.top, right.upper, share)};
    }

    const double spacing = symbol.finder_spacing();
    const int last = symbol.size - 1;
    const double belowFinder = row - kQrFinderInset;
    const int belowAnchor = row - (last - kAnchorInset);
    if (belowAnchor <= 0) {
        return {lerp(left.upper, left.lower, belowFinder / spacing),
                lerp(right.upper, right.lower, belowFinder / (spacing - kQrFinderInset))};
    }
    return {belowFinder < spacing ? lerp(left.upper, left.lower, (belowFinder - 1) / (spacing - 1))
                                  : lerp(left.lower, left.bottom, (belowFinder - spacing) / kQrFinderInset),
            lerp(right.lower, right.bottom, (belowAnchor - (row == last ? edgeInset : 0)) / kAnchorInset)};
}

// A row of evenly spaced module centres.
struct Row {
    QrVector first, step;

    QrVector at(int column) const { return first + step * column; }
};

Row place_row(const QrSymbol& symbol, const Rails& rails, int row) {
    const Segment crossings = rail_crossings(symbol, rails, row);
    const QrVector step = (crossings.to - crossings.from) * (1.0 / (symbol.finder_spacing() - kQrFinderInset));
    return {.first = crossings.from - step * kQrFinderInset, .step = step};
}

// The part of `vector` along `direction`. A timing pattern shows how far its modules lie from their predicted places
// along the pattern, and nothing of how far across it.
QrVector along(QrVector vector, QrVector direction) {
    const double squared = direction.x * direction.x + direction.y * direction.y;
    if (squared == 0) return {};
    return direction * ((vector.x * direction.x + vector.y * direction.y) / squared);
}

QrVector offset(const QrFinder& from, const QrFinder& to) {
    return qr_vector(to.centre) - qr_vector(from.centre);
}

// For each row, how far down the timing pattern shows it from its predicted place.
std::vector<QrVector> row_corrections(const QrSymbol& symbol, const Rails& rails) {
    std::vector<QrVector> corrections(symbol.size);
    const QrVector down = offset(symbol.finders[0], symbol.finders[2]);
    int row = kFirstTimingModule;
    for (const QrVector measured : _vk_qr_timing_centres(symbol, QrTimingPattern::kColumn)) {
        corrections[row] = along(measured - place_row(symbol, rails, row).at(kQrTimingLine), down);
        ++row;
    }
    return corrections;
}

// The same for the columns, continued under the finders at both ends. Empty when the timing pattern is not legible.
std::vector<QrVector> column_corrections(const QrSymbol& symbol, const Rails& rails) {
    const std::vector<QrVector> measured = _vk_qr_timing_centres(symbol, QrTimingPattern::kRow);
    if (measured.empty()) return {};

    std::vector<QrVector> corrections(symbol.size);
    const Row timingRow = place_row(symbol, rails, kQrTimingLine);
    const int anchorColumn = symbol.size - 1 - kAnchorInset;
    for (int column = kFirstTimingModule; column < anchorColumn; ++column) {
        corrections[column] = measured[column - kFirstTimingModule] - timingRow.at(column);
    }
    for (int column = 0; column < kFirstTimingModule; ++column) {
        corrections[column] = corrections[kFirstTimingModule] * (column / double{kQrTimingLine});
    }
    for (int beyond = 1; beyond <= kAnchorInset; ++beyond) {
        corrections[anchorColumn + beyond] = QrVector{-1, -1} - corrections[anchorColumn - beyond];
    }
    const QrVector across = offset(symbol.finders[0], symbol.finders[1]);
    for (QrVector& correction : corrections) correction = along(correction, across);
    return corrections;
}

QrGrid sample_rows(const QrSymbol& symbol, const std::vector<Row>& rows, const std::vector<QrVector>& columnShifts) {
    const QrImage image = symbol.image;  // a copy, which the stores below cannot alias
    QrGrid grid(symbol.version);
    uint8_t* module = grid.modules.data();
    for (const Row row : rows) {
        int column = 0;
        for (const QrVector shift : columnShifts) *module++ = qr_module_near(image, row.at(column++) + shift);
    }
    return grid;
}

// The place of each row, or column, between two finders: 0 at the first, 1 at the second. Where the sizes of the two
// differ enough, the modules shrink or grow from one to the other.
std::vector<double> perspective_shares(const QrSymbol& symbol, int firstSize, int secondSize, int threshold) {
    const double spacing = symbol.finder_spacing();
    std::vector<double> shares(symbol.size);
    for (int i = 0; i < symbol.size; ++i) shares[i] = (i - kQrFinderInset) / spacing;
    if (threshold == 0 || std::abs(firstSize - secondSize) < threshold) return shares;

    const double ratio = static_cast<double>(firstSize) / secondSize;
    double modules = 0;
    for (int i = kQrFinderInset; i <= symbol.size - kQrFinderInset; ++i) {
        const double even = shares[i];
        shares[i] = modules / spacing;
        modules += (1 - even) * ratio + even / ratio;
    }
    return shares;
}

}  // namespace

std::vector<QrGrid> _vk_qr_sample_grid(const QrSymbol& symbol) {
    const std::optional<Rails> rails = lay_rails_in_perspective(symbol);
    if (!rails) return {};

    const std::vector<QrVector> rowShifts = row_corrections(symbol, *rails);
    std::vector<Row> rows(symbol.size);
    for (int row = 0; row < symbol.size; ++row) {
        rows[row] = place_row(symbol, *rails, row);
        rows[row].first = rows[row].first + rowShifts[row];
    }

    std::vector<QrGrid> grids;
    grids.push_back(sample_rows(symbol, rows, std::vector<QrVector>(symbol.size)));
    if (const std::vector<QrVector> columnShifts = column_corrections(symbol, *rails); !columnShifts.empty()) {
        grids.push_back(sample_rows(symbol, rows, columnShifts));
        if (grids[1].modules == grids[0].modules) grids.pop_back();
    }
    return grids;
}

QrGrid _vk_qr_sample_grid_no_alignment(const QrSymbol& symbol, int finderDiffThreshold) {
    const auto& [corner, right, bottom] = symbol.finders;
    const auto along = symbol.rotated ? &QrFinder::height : &QrFinder::width;
    const auto down = symbol.rotated ? &QrFinder::width : &QrFinder::height;
    const std::vector<double> columns = perspective_shares(symbol, corner.*along, right.*along, finderDiffThreshold);
    const std::vector<double> rows = perspective_shares(symbol, corner.*down, bottom.*down, finderDiffThreshold);

    const Segment leftSide{qr_vector(corner.centre), qr_vector(bottom.centre)};
    const Segment rightSide{qr_vector(right.centre), qr_vector(symbol.anchor)};
    const auto place = [&](double across, double below) {
        return lerp(leftSide.at(below), rightSide.at(below), across);
    };
    const auto even = [&](int i) { return static_cast<double>(i - kQrFinderInset) / symbol.finder_spacing(); };

    QrGrid grid(symbol.version);
    for (int row = 0; row < symbol.size; ++row) {
        for (int column = 0; column < symbol.size; ++column) {
            // Perspective moves a column only along the image axis of the rows, and a row only along the other.
            const QrVector byColumn = place(columns[column], even(row));
            const QrVector byRow = place(even(column), rows[row]);
            const QrVector centre = symbol.rotated ? QrVector{byRow.x, byColumn.y} : QrVector{byColumn.x, byRow.y};
            grid.at(column, row) = qr_module_near(symbol.image, centre);
        }
    }
    return grid;
}

}  // namespace vemrak
