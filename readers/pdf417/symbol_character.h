// Reads one symbol character from the pixel widths of its bars and spaces.
#pragma once

#include <numeric>
#include <span>

#include "engine/runs.h"
#include "readers/pdf417/symbol.h"

namespace vemrak {

// The runs of a line from some bar to the end.
using Pdf417Runs = std::span<const Run>;

enum class Pdf417ColumnKind { kCodewords, kOuterRowAddresses, kCentreRowAddresses };

struct Pdf417Character {
    int value = kNoCodeword;
    int cluster = 0;  // 0 for a row address
    bool tolerant = false;
};

inline int pdf417_width_of(Pdf417Runs runs) {
    return std::accumulate(runs.begin(), runs.end(), 0);
}

// Both take the expected width from `pdf`.
Pdf417Character _pdf417_read_codeword(const BarcodeState& state, const Pdf417Candidate& pdf, Pdf417Runs runs,
                                      Pdf417Variant variant);
Pdf417Character _pdf417_read_row_address(const Pdf417Candidate& pdf, Pdf417Runs runs, Pdf417ColumnKind kind);

// Always codewords in a PDF417 symbol.
Pdf417ColumnKind _pdf417_micro_column_kind(const Pdf417Candidate& pdf, int column);

}  // namespace vemrak
