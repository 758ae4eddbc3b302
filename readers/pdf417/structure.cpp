#include "readers/pdf417/structure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/state.h"
#include "readers/pdf417/micro_sizes.h"
#include "readers/pdf417/symbol_character.h"

namespace vemrak {
namespace {

using Groups = std::vector<Pdf417Group>;

// A reading of the first column whose PDF row is known.
struct Anchor {
    int x = 0, imageRow = -1, pdfRow = -1;
};

Anchor anchor_at(const Pdf417Cell& cell, int pdfRow) {
    return {.x = cell.x, .imageRow = cell.imageRow, .pdfRow = pdfRow};
}

// The symbol's rows are square to its first column, so the lean of that column gives their slope.
double _pdf417_gradient(const BarcodeState& state, Pdf417Candidate& pdf, Anchor first, Anchor last) {
    const double rows = last.pdfRow - first.pdfRow;
    const double dx = (last.x - first.x) / rows, dy = (last.imageRow - first.imageRow) / rows;
    const auto point_in_row = [&](int pdfRow) {
        const auto x = static_cast<int>(last.x + (pdfRow - last.pdfRow) * dx);
        const auto imageRow = static_cast<int>(last.imageRow + (pdfRow - last.pdfRow) * dy);
        return Point{x, _vk_skew_row_at(state, x, imageRow)};
    };
    pdf.topPoint = point_in_row(-1);
    pdf.bottomPoint = point_in_row(pdf.nRows + 1);
    return -dx / dy * pdf.columnWidth / pdf.lineSpacing;
}

// Ties image rows to PDF rows. `first` lies at the top of its PDF row in the image, `last` at the bottom of a later
// one.
bool place_rows(const BarcodeState& state, Pdf417Candidate& pdf, Anchor first, Anchor last) {
    if (first.imageRow == last.imageRow || first.pdfRow == last.pdfRow) return false;
    const double rowHeight = (last.imageRow - first.imageRow + 1.0) / (std::abs(last.pdfRow - first.pdfRow) + 1);
    pdf.lineSpacing = last.pdfRow > first.pdfRow ? rowHeight : -rowHeight;
    pdf.reference = {.imageRow = static_cast<int>(first.imageRow + rowHeight / 2 + (pdf.micro ? 0 : 0.5)),
                     .pdfRow = first.pdfRow,
                     .column = pdf.micro ? 1 : 0};
    pdf.rowGradient = _pdf417_gradient(state, pdf, first, last);
    VK_TRACE(state, "Line SPacing = %f\n", pdf.lineSpacing);
    VK_TRACE(state, "Gradient = %f\n", pdf.rowGradient);
    return true;
}

// Where the symbol's left and right edge lie from the left edge of column `c`, in modules.
int modules_before(const Pdf417Candidate& pdf, int c) {
    int modules = pdf.micro ? 0 : kCodewordModules;
    for (int i = 0; i < c; ++i) {
        const bool isCodeword = _pdf417_micro_column_kind(pdf, i) == Pdf417ColumnKind::kCodewords;
        modules += isCodeword ? kCodewordModules : kRowAddressModules;
    }
    return modules;
}

int modules_from(const Pdf417Candidate& pdf, int c) {
    const int stopModules = pdf.micro ? 1 : pdf.compact ? 2 : kCodewordModules;
    return modules_before(pdf, pdf.nColumns) + stopModules - modules_before(pdf, c);
}

// Widens the extent to the points that lie `modules` to the right of both ends of column `c`.
void extend_to(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns, int c, int modules) {
    const int offset = modules * columns[c].charWidth / (modules_before(pdf, c + 1) - modules_before(pdf, c));
    for (const Pdf417Cell& cell : {columns[c].cells.front(), columns[c].cells.back()}) {
        const Point point{std::clamp(cell.x + offset, 0, state.pass.lineLength - 1), cell.imageRow};
        pdf.scanLocation = union_of(pdf.scanLocation, rect_between(point, point));
    }
}

// The first column has several readings, or the structure would not have been settled.
void _pdf417_extent(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns) {
    int last = pdf.nColumns - 1;
    while (columns[last].cells.size() < 2) --last;
    pdf.scanLocation = {pdf.startX, pdf.startRow, pdf.startX, pdf.startRow};
    extend_to(state, pdf, columns, 0, -modules_before(pdf, 0));
    extend_to(state, pdf, columns, last, modules_from(pdf, last));

    // A start line that leaves a leaning symbol before its stop pattern makes it pass for compact.
    if (pdf.compact && std::ssize(pdf417_groups(columns.back(), 2)) >= pdf.nRows / 2 + 1) {
        extend_to(state, pdf, columns, pdf.nColumns, 2 * kCodewordModules);
    }
}

// What the row indicators of a PDF417 symbol say; -1 for what none has said.
struct Indicators {
    int rowsDiv3 = -1, rowsMod3 = -1;  // of the row count less one
    int ecLevel = -1;
    int dataColumns = -1;
};

int indicated_row(const Pdf417Cell& indicator) {
    return indicator.cluster / 3 + 3 * (indicator.value / 30);
}

// ISO/IEC 15438: the three facts take turns from row to row, the right column one row behind the left.
void read_indicators(Indicators& indicators, const Groups& groups, bool rightColumn) {
    for (const Pdf417Group& group : groups) {
        const int fact = group[0].value % 30;
        switch ((group[0].cluster / 3 + (rightColumn ? 2 : 0)) % 3) {
            case 0:
                indicators.rowsDiv3 = fact;
                break;
            case 1:
                indicators.ecLevel = fact / 3;
                indicators.rowsMod3 = fact % 3;
                break;
            default:
                indicators.dataColumns = fact + 1;
        }
    }
}

bool full_size_structure(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns,
                         int minimumRun) {
    const int indicatorColumns = pdf.compact ? 1 : 2;
    const Groups left = pdf417_groups(columns.front(), minimumRun);
    const Groups right = pdf.compact ? Groups{} : pdf417_groups(columns.back(), minimumRun);
    Indicators indicators;
    read_indicators(indicators, left, false);
    read_indicators(indicators, right, true);

    Anchor top, bottom;
    if (!left.empty()) {
        top = anchor_at(left.front().front(), indicated_row(left.front().front()));
        bottom = anchor_at(left.back().back(), indicated_row(left.back().back()));
    }
    VK_TRACE(state, "pdf->nColumns = %d, c = %d\n", pdf.nColumns, indicators.dataColumns);
    VK_TRACE(state, "rmod = %d, rdiv = %d, s = %d\n", indicators.rowsMod3, indicators.rowsDiv3, indicators.ecLevel);
    VK_TRACE(state, "topRowPDF = %d, botRowPDF = %d\n", top.pdfRow, bottom.pdfRow);
    VK_TRACE(state, "topRowImage = %d, botRowImage = %d\n", top.imageRow, bottom.imageRow);
    if (indicators.rowsDiv3 < 0 || indicators.ecLevel < 0 || indicators.dataColumns < 0) return false;

    pdf.ecLevel = indicators.ecLevel;
    pdf.ecCount = 2 << indicators.ecLevel;
    pdf.nRows = 3 * indicators.rowsDiv3 + indicators.rowsMod3 + 1;
    if (std::abs(bottom.pdfRow - top.pdfRow) <= 1 || !place_rows(state, pdf, top, bottom)) return false;
    if (!pdf.compact && right.empty()) return false;

    pdf.nDataColumns = indicators.dataColumns;
    pdf.nActualColumns = indicators.dataColumns + indicatorColumns;
    if (pdf.nActualColumns != pdf.nColumns) pdf.status = Pdf417Status::kColumnsDisagree;
    return pdf.nActualColumns == pdf.nColumns;
}

// The readings of a column of row addresses. Print that touches the symbol, like the separator of a composite, can add
// one at either end, which is known by not continuing the count.
Groups address_groups(const Pdf417Column& column, int minimumRun) {
    constexpr int kMaxStep = 3;
    const auto apart = [](const Pdf417Group& a, const Pdf417Group& b) {
        return std::min(micropdf417_row_of(a[0].value, b[0].value), micropdf417_row_of(b[0].value, a[0].value)) >
               kMaxStep;
    };
    Groups groups = pdf417_groups(column, minimumRun);
    if (groups.size() > 2 && apart(groups.back(), groups[groups.size() - 2])) groups.pop_back();
    if (groups.size() > 2 && apart(groups[0], groups[1])) groups.erase(groups.begin());
    return groups;
}

// Whether the addresses at both ends of a column belong to `rows` rows counted from `firstAddress`.
bool fits_addresses(const Groups& groups, int firstAddress, int rows) {
    if (groups.empty() || firstAddress == 0) return true;
    return micropdf417_row_of(groups.front()[0].value, firstAddress) < rows &&
           micropdf417_row_of(groups.back()[0].value, firstAddress) < rows;
}

const MicroPdf417Size* _pdf417_micro_size(const Pdf417Candidate& pdf, const Pdf417Columns& columns, const Groups& left,
                                          int minimumRun) {
    const Groups right = address_groups(columns.back(), minimumRun);
    Groups centre;
    int dataColumns = 0;
    for (int c = 1; c < pdf.nColumns - 1; ++c) {
        if (_pdf417_micro_column_kind(pdf, c) == Pdf417ColumnKind::kCodewords) {
            ++dataColumns;
        } else {
            centre = address_groups(columns[c], minimumRun);
            if (centre.empty()) return nullptr;
        }
    }
    if (left.empty() || right.empty()) return nullptr;

    for (const MicroPdf417Size& size : kMicroPdf417Sizes) {
        if (size.dataColumns == dataColumns && fits_addresses(left, size.left, size.rows) &&
            fits_addresses(centre, size.centre, size.rows) && fits_addresses(right, size.right, size.rows)) {
            return &size;
        }
    }
    return nullptr;
}

bool _pdf417_micro_structure(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns,
                             int minimumRun) {
    const Groups left = address_groups(columns.front(), minimumRun);
    const MicroPdf417Size* size = _pdf417_micro_size(pdf, columns, left, minimumRun);
    if (!size) return false;
    pdf.nRows = size->rows;
    pdf.nDataColumns = size->dataColumns;
    pdf.nActualColumns = pdf.nColumns;
    pdf.ecCount = size->ecCount;
    pdf.microLeftStart = size->left;

    const auto anchor = [&](const Pdf417Cell& cell) {
        return anchor_at(cell, micropdf417_row_of(cell.value, size->left));
    };
    return place_rows(state, pdf, anchor(left.front().front()), anchor(left.back().back()));
}

}  // namespace

bool _pdf417_structure(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns, int minimumRun) {
    const bool settled = pdf.micro ? _pdf417_micro_structure(state, pdf, columns, minimumRun)
                                   : full_size_structure(state, pdf, columns, minimumRun);
    if (!settled) return false;
    _pdf417_extent(state, pdf, columns);
    pdf.status = Pdf417Status::kStructureSettled;
    return true;
}

}  // namespace vemrak
