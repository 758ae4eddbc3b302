#include "readers/pdf417/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/state.h"
#include "readers/pdf417/symbol_character.h"

namespace vemrak {
namespace {

using Cells = std::vector<Pdf417Cell>;

constexpr int kNoRow = -1;
constexpr double kBeyondAnyRow = 1000;

// A group of this size is unlikely to be chance.
constexpr int kSolidGroup = 3;

// Two different groups of at least this size cancel each other.
constexpr int kCompetingGroup = 6;
constexpr int kCompetingMicroGroup = 2;

// The list of readings that is being put into the matrix.
struct Placement {
    const BarcodeState& state;
    const Pdf417Candidate& pdf;
    Pdf417Reference reference;
    int column = 0;
};

// The middle reading stands for its group.
Pdf417Cell cell_of(Pdf417Group group) {
    Pdf417Cell cell = group[group.size() / 2];
    cell.votes = static_cast<int>(group.size());
    return cell;
}

bool has_same_value(const Pdf417Cell& a, const Pdf417Cell& b) {
    return a.value == b.value && a.cluster == b.cluster;
}

int cluster_of_row(const Pdf417Candidate& pdf, int row) {
    return 3 * (((row + pdf.microLeftStart - 1) % 3 + 3) % 3);
}

// The geometry gives the row to within one, and the cluster picks among the three. kNoRow for a reading outside the
// symbol, or one that steps back from the row before it.
int _pdf417_pdf_row(const Placement& placement, const Pdf417Cell& cell, int previous) {
    const Pdf417Candidate& pdf = placement.pdf;
    const Pdf417Reference& reference = placement.reference;
    const double pdfRow = (cell.imageRow - reference.imageRow) / pdf.lineSpacing + reference.pdfRow;
    const double adjustment = (placement.column - reference.column) * pdf.rowGradient;
    VK_TRACE(placement.state, "pdfRow = %f, adj = %f, K = %d, iCol = %d, pdf->refPDFCol = %d, pdf->rowGradient = %f\n",
             pdfRow, adjustment, cell.cluster, placement.column, reference.column, pdf.rowGradient);

    int row = static_cast<int>(std::floor(std::clamp(pdfRow - adjustment, -kBeyondAnyRow, kBeyondAnyRow) + 0.5));
    if (cell.cluster != cluster_of_row(pdf, row)) row += cell.cluster == cluster_of_row(pdf, row - 1) ? -1 : 1;

    if (row < 0 || row >= pdf.nRows) return kNoRow;
    const bool stepsBack = previous != kNoRow && (pdf.lineSpacing >= 0 ? row < previous : row > previous);
    return stepsBack ? kNoRow : row;
}

// A clean column has one solid group for each row, and needs no geometry. Empty for any other column.
Cells _pdf417_fill_column_fast(const Pdf417Candidate& pdf, const Pdf417Column& readings) {
    const std::vector<Pdf417Group> groups = pdf417_groups(readings, kSolidGroup);
    if (pdf.nRows < 2 || std::ssize(groups) < pdf.nRows) return {};
    Cells cells(pdf.nRows);
    std::transform(groups.begin(), groups.begin() + pdf.nRows, cells.begin(), cell_of);
    if (cells[0].cluster != 0 || cells[1].cluster != 3) std::ranges::reverse(cells);
    for (int row = 0; row < pdf.nRows; ++row) {
        if (cells[row].cluster != cluster_of_row(pdf, row)) return {};
    }
    return cells;
}

// The larger group wins a cell; two single readings that differ leave it without support.
void vote(Pdf417Cell& cell, const Pdf417Cell& group) {
    if (cell.votes < group.votes) {
        cell = group;
    } else if (cell.votes == 1 && !has_same_value(cell, group)) {
        cell.votes = 0;
    }
}

bool compete(const Pdf417Cell& cell, const Pdf417Cell& group, int strength) {
    return cell.votes >= strength && group.votes >= strength && !has_same_value(cell, group);
}

Cells fill_column_by_votes(const Placement& placement, const Pdf417Column& readings) {
    Cells cells(placement.pdf.nRows);
    int previous = kNoRow;
    for (const Pdf417Group& equalReadings : pdf417_groups(readings)) {
        const Pdf417Cell group = cell_of(equalReadings);
        const int row = _pdf417_pdf_row(placement, group, previous);
        VK_TRACE(placement.state, "Column %d, image row %d, value %d maps to pdf row %d\n", placement.column,
                 group.imageRow, group.value, row);
        if (row == kNoRow || cells[row].conflict) continue;

        if (row == previous && compete(cells[row], group, kCompetingGroup)) {
            VK_TRACE(placement.state, "Turning cluster off due to 2 competing values\n");
            cells[row] = {.conflict = true};
            continue;
        }
        vote(cells[row], group);
        // A lone reading out of sequence must not shut out the rows before it.
        if (group.votes > 1 || std::abs(row - previous) == 1) previous = row;
    }
    return cells;
}

Cells fill_micro_column(const Placement& placement, const Pdf417Column& readings) {
    Cells cells(placement.pdf.nRows);
    int previous = kNoRow;
    for (const Pdf417Group& equalReadings : pdf417_groups(readings)) {
        const Pdf417Cell group = cell_of(equalReadings);
        const int row = _pdf417_pdf_row(placement, group, previous);
        VK_TRACE(placement.state, "Column %d, j = %d, image row %d, value %d maps to pdf row %d with count %d\n",
                 placement.column, static_cast<int>(equalReadings.data() - readings.cells.data()), group.imageRow,
                 group.value, row, group.votes);
        if (row == kNoRow) continue;

        previous = row;
        if (compete(cells[row], group, kCompetingMicroGroup)) {
            cells[row].votes = 0;
        } else {
            vote(cells[row], group);
        }
    }
    return cells;
}

// Each column is placed from the best cell of the one before, so an error in the gradient does not add up.
Cells fill_column(Placement& placement, const Pdf417Column& readings) {
    Cells cells = _pdf417_fill_column_fast(placement.pdf, readings);
    if (cells.empty()) cells = fill_column_by_votes(placement, readings);

    const auto best = std::ranges::max_element(cells, {}, &Pdf417Cell::votes);
    if (best->votes >= kSolidGroup) {
        placement.reference = {
            .imageRow = best->imageRow, .pdfRow = static_cast<int>(best - cells.begin()), .column = placement.column};
    }
    return cells;
}

}  // namespace

Pdf417Columns _pdf417_create_matrix(const BarcodeState& state, const Pdf417Candidate& pdf,
                                    const Pdf417Columns& columns) {
    Placement placement{.state = state, .pdf = pdf, .reference = pdf.reference};
    Pdf417Columns matrix;
    for (int c = 1; std::ssize(matrix) < pdf.nDataColumns; ++c) {
        if (_pdf417_micro_column_kind(pdf, c) != Pdf417ColumnKind::kCodewords) continue;
        placement.column = c;
        matrix.push_back(
            {.cells = pdf.micro ? fill_micro_column(placement, columns[c]) : fill_column(placement, columns[c])});
    }
    return matrix;
}

}  // namespace vemrak
