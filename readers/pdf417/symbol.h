// The records that the steps of a PDF417 or MicroPDF417 read hand to each other.
//
// Positions are those of the reading under way: `x` counts along the scan line and an *image row* is a scan line. A
// *PDF row* is a row of the symbol, several image rows high.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace vemrak {

constexpr int kNoCodeword = -1;

// 30 data columns between two row indicators.
constexpr int kMaxPdf417Columns = 32;

// How far a read went, in ascending order.
enum class Pdf417Status {
    kNothing,
    kColumnsDisagree,  // the row indicators give another column count than the start line
    kStructureSettled,
    kUncorrectable,
    kCorrected,
};

// What `barIndex` holds for a symbol that is no result.
enum Pdf417BarIndex : int { kReadAgain = -1, kHandled = -2, kUnsettled = -3 };

// One way to turn pixel widths into modules.
struct Pdf417Variant {
    bool measuredWidth = false;  // a codeword is scaled by its own width, where that is near the column's
    int widthOffset = 0;         // pixels moved from each bar to each space, against spread or starved ink
};

// A cell whose place is known both in the image and in the symbol.
struct Pdf417Reference {
    int imageRow = 0;
    int pdfRow = 0;
    int column = 0;
};

// The working record of one start pattern and, once it is in the list, of the symbol behind it.
struct Pdf417Candidate {
    int barIndex = kHandled;  // among the page's found barcodes, or a Pdf417BarIndex
    Pdf417Status status = Pdf417Status::kNothing;
    bool micro = false;

    // The reading that met the start.
    int startRow = 0, startIndex = 0, startX = 0;
    int direction = 0;
    int skewSlope = 0;
    int threshold = 0;

    // Measured on the start line, in pixels.
    double moduleWidth = 0;
    int columnWidth = 0;  // of a codeword
    int startWidth = 0;   // of the start pattern
    int rapWidth = 0;     // of a MicroPDF417 row address pattern
    int errorMargin = 0;  // a little less than a module
    int endX = 0;
    bool shortFirstBar = false;  // 6 modules instead of 8
    bool compact = false;        // no stop pattern was seen, so no right row indicator is expected
    int nColumns = 0;            // data columns and row indicators or row addresses

    Pdf417Variant variant;

    // Told by the row indicators or row addresses.
    int columnEstimate = -1;  // `nColumns` according to the left row indicator alone
    int nActualColumns = 0;   // ... and according to the settled structure
    int nDataColumns = 0, nRows = 0;
    int ecLevel = 0, ecCount = 0;
    int microLeftStart = 1;  // the row address of the first row

    double lineSpacing = 0;  // image rows for each PDF row; negative when the symbol stands on its head
    double rowGradient = 0;  // PDF rows by which each column lies lower than the one before
    Pdf417Reference reference;
    Rect scanLocation;

    // The first column, one PDF row beyond either end. Their rows are straight ones, so that all slopes agree on them.
    Point topPoint, bottomPoint;

    std::string message;  // the value without what Pdf417ChannelMode adds
    int quality = 0;      // 0 to 100
    int unknownCount = 0;
    std::string debugText;
};

// One reading of a symbol character, or one place of the codeword matrix.
struct Pdf417Cell {
    int imageRow = 0;
    int x = 0;                // of the left edge
    int value = kNoCodeword;  // a codeword or a row address
    int cluster = 0;
    bool tolerant = false;  // plain rounding did not give the value

    // In the matrix only.
    int votes = 0;          // consecutive readings behind the value
    bool conflict = false;  // two strong values competed, and neither is taken
};

// The readings of a column by increasing image row, or a column of the matrix by PDF row.
struct Pdf417Column {
    int charWidth = 0;  // of the first symbol character read
    std::vector<Pdf417Cell> cells;
};

using Pdf417Columns = std::vector<Pdf417Column>;

// Consecutive equal readings of a column.
using Pdf417Group = std::span<const Pdf417Cell>;

inline std::vector<Pdf417Group> pdf417_groups(const Pdf417Column& column, size_t minimumSize = 1) {
    const Pdf417Group cells = column.cells;
    std::vector<Pdf417Group> groups;
    size_t first = 0;
    for (size_t i = 1; i <= cells.size(); ++i) {
        if (i < cells.size() && cells[i].value == cells[first].value && cells[i].cluster == cells[first].cluster)
            continue;
        if (i - first >= minimumSize) groups.push_back(cells.subspan(first, i - first));
        first = i;
    }
    return groups;
}

}  // namespace vemrak
