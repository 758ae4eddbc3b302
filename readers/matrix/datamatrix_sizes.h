// The ECC200 symbol sizes of ISO/IEC 16022, and the rectangular extension of ISO/IEC 21471.
#pragma once

#include <algorithm>
#include <array>
#include <span>

namespace vemrak {

// A side of so many modules is divided into regions, each with a solid line and a timing line of its own.
constexpr int data_regions_along(int modules) {
    // Each region costs the side two modules: 32 columns make two regions and leave 32 - 4 = 28
    // for the mapping matrix, whereas 26 make one and leave 24. Rows and columns are judged apart,
    // so an 8 by 32 symbol has one region down and two across.
    return modules < 32 ? 1 : modules < 64 ? 2 : modules < 120 ? 4 : 6;
}

// One row of the tables below. The error codewords divide evenly among the blocks in every row,
// but the data codewords need not: 144 by 144 has 1558 of them for 10 blocks, which is 8 more than
// 10 * 155.
struct DataMatrixSize {
    int rows;
    int columns;
    int dataCodewords;   // of all blocks
    int errorCodewords;  // of all blocks
    int blocks;

    // The mapping matrix is what remains without the solid and the timing lines.
    constexpr int mappingRows() const { return rows - 2 * data_regions_along(rows); }
    constexpr int mappingColumns() const { return columns - 2 * data_regions_along(columns); }
    constexpr int totalCodewords() const { return dataCodewords + errorCodewords; }
};

// The length is written out, so it has to change with the rows: a row too many does not compile,
// while a row too few leaves a zeroed entry at the end.
inline constexpr std::array<DataMatrixSize, 24> kDataMatrixSquares = {{
    {.rows = 10, .columns = 10, .dataCodewords = 3, .errorCodewords = 5, .blocks = 1},
    {.rows = 12, .columns = 12, .dataCodewords = 5, .errorCodewords = 7, .blocks = 1},
    {.rows = 14, .columns = 14, .dataCodewords = 8, .errorCodewords = 10, .blocks = 1},
    {.rows = 16, .columns = 16, .dataCodewords = 12, .errorCodewords = 12, .blocks = 1},
    {.rows = 18, .columns = 18, .dataCodewords = 18, .errorCodewords = 14, .blocks = 1},
    {.rows = 20, .columns = 20, .dataCodewords = 22, .errorCodewords = 18, .blocks = 1},
    {.rows = 22, .columns = 22, .dataCodewords = 30, .errorCodewords = 20, .blocks = 1},
    {.rows = 24, .columns = 24, .dataCodewords = 36, .errorCodewords = 24, .blocks = 1},
    {.rows = 26, .columns = 26, .dataCodewords = 44, .errorCodewords = 28, .blocks = 1},
    {.rows = 32, .columns = 32, .dataCodewords = 62, .errorCodewords = 36, .blocks = 1},
    {.rows = 36, .columns = 36, .dataCodewords = 86, .errorCodewords = 42, .blocks = 1},
    {.rows = 40, .columns = 40, .dataCodewords = 114, .errorCodewords = 48, .blocks = 1},
    {.rows = 44, .columns = 44, .dataCodewords = 144, .errorCodewords = 56, .blocks = 1},
    {.rows = 48, .columns = 48, .dataCodewords = 174, .errorCodewords = 68, .blocks = 1},
    {.rows = 52, .columns = 52, .dataCodewords = 204, .errorCodewords = 84, .blocks = 2},
    {.rows = 64, .columns = 64, .dataCodewords = 280, .errorCodewords = 112, .blocks = 2},
    {.rows = 72, .columns = 72, .dataCodewords = 368, .errorCodewords = 144, .blocks = 4},
    {.rows = 80, .columns = 80, .dataCodewords = 456, .errorCodewords = 192, .blocks = 4},
    {.rows = 88, .columns = 88, .dataCodewords = 576, .errorCodewords = 224, .blocks = 4},
    {.rows = 96, .columns = 96, .dataCodewords = 696, .errorCodewords = 272, .blocks = 4},
    {.rows = 104, .columns = 104, .dataCodewords = 816, .errorCodewords = 336, .blocks = 6},
    {.rows = 120, .columns = 120, .dataCodewords = 1050, .errorCodewords = 408, .blocks = 6},
    {.rows = 132, .columns = 132, .dataCodewords = 1304, .errorCodewords = 496, .blocks = 8},
    {.rows = 144, .columns = 144, .dataCodewords = 1558, .errorCodewords = 620, .blocks = 10},
}};

// In the order in which they are tried.
inline constexpr std::array<DataMatrixSize, 24> kDataMatrixRectangles = {{
    {.rows = 8, .columns = 18, .dataCodewords = 5, .errorCodewords = 7, .blocks = 1},
    {.rows = 8, .columns = 32, .dataCodewords = 10, .errorCodewords = 11, .blocks = 1},
    {.rows = 12, .columns = 26, .dataCodewords = 16, .errorCodewords = 14, .blocks = 1},
    {.rows = 12, .columns = 36, .dataCodewords = 22, .errorCodewords = 18, .blocks = 1},
    {.rows = 16, .columns = 36, .dataCodewords = 32, .errorCodewords = 24, .blocks = 1},
    {.rows = 16, .columns = 48, .dataCodewords = 49, .errorCodewords = 28, .blocks = 1},
    {.rows = 8, .columns = 48, .dataCodewords = 18, .errorCodewords = 15, .blocks = 1},
    // From DataMatrixRectangleSupport 2 on.
    {.rows = 8, .columns = 64, .dataCodewords = 24, .errorCodewords = 18, .blocks = 1},
    {.rows = 12, .columns = 64, .dataCodewords = 43, .errorCodewords = 27, .blocks = 1},
    {.rows = 16, .columns = 64, .dataCodewords = 62, .errorCodewords = 36, .blocks = 1},
    {.rows = 24, .columns = 48, .dataCodewords = 80, .errorCodewords = 41, .blocks = 1},
    {.rows = 24, .columns = 64, .dataCodewords = 108, .errorCodewords = 46, .blocks = 1},
    {.rows = 26, .columns = 40, .dataCodewords = 70, .errorCodewords = 38, .blocks = 1},
    {.rows = 26, .columns = 48, .dataCodewords = 90, .errorCodewords = 42, .blocks = 1},
    {.rows = 26, .columns = 64, .dataCodewords = 118, .errorCodewords = 50, .blocks = 1},
    // From DataMatrixRectangleSupport 3 on.
    {.rows = 8, .columns = 80, .dataCodewords = 32, .errorCodewords = 22, .blocks = 1},
    {.rows = 8, .columns = 96, .dataCodewords = 38, .errorCodewords = 28, .blocks = 1},
    {.rows = 8, .columns = 120, .dataCodewords = 49, .errorCodewords = 32, .blocks = 1},
    {.rows = 8, .columns = 144, .dataCodewords = 63, .errorCodewords = 36, .blocks = 1},
    {.rows = 12, .columns = 88, .dataCodewords = 64, .errorCodewords = 36, .blocks = 1},
    {.rows = 20, .columns = 36, .dataCodewords = 44, .errorCodewords = 28, .blocks = 1},
    {.rows = 20, .columns = 44, .dataCodewords = 56, .errorCodewords = 34, .blocks = 1},
    {.rows = 20, .columns = 64, .dataCodewords = 84, .errorCodewords = 42, .blocks = 1},
    {.rows = 22, .columns = 48, .dataCodewords = 72, .errorCodewords = 38, .blocks = 1},
}};

// The division drops the modules that fill no codeword: 12 by 12 has a mapping matrix of 10 * 10 =
// 100 modules, which hold 12 codewords, 5 + 7, with four modules to spare.
constexpr bool fills_its_mapping_matrix(const DataMatrixSize& size) {
    return size.mappingRows() * size.mappingColumns() / 8 == size.totalCodewords();
}
// A total that does not suit its size stops the build here. Only the sum of data and error
// codewords is compared, so the split between them and the block count are not covered.
static_assert(std::ranges::all_of(kDataMatrixSquares, fills_its_mapping_matrix));
static_assert(std::ranges::all_of(kDataMatrixRectangles, fills_its_mapping_matrix));

// Columns come first, though the struct begins with rows: (18, 8) finds the first rectangle and
// (8, 18) finds nothing, because each rectangle is listed with its longer side as columns. The
// pointer leads into a constant table, so it stays valid and is not the caller's to free.
constexpr const DataMatrixSize* find_datamatrix_size(int columns, int rows) {
    // Both tables have the same length and so the same type, which lets the conditional yield the
    // table itself and not a copy. With different lengths this line would not compile.
    for (const DataMatrixSize& size : columns == rows ? kDataMatrixSquares : kDataMatrixRectangles) {
        if (size.columns == columns && size.rows == rows) return &size;
    }
    return nullptr;
}

// What a value of DataMatrixRectangleSupport admits.
struct RectangleSupport {
    // A view of the leading entries of kDataMatrixRectangles, or empty.
    std::span<const DataMatrixSize> sizes;
    double maxLegRatio;
};

// The counts 7 and 15 reach up to the two marks in kDataMatrixRectangles, so a row added or moved
// there has to be matched here. Each ratio lies above that of the longest size admitted: 48 / 8 =
// 6 under 6.5, 64 / 8 = 8 under 8.5, 144 / 8 = 18 under 24.
constexpr RectangleSupport rectangle_support(int setting) {
    const std::span<const DataMatrixSize> all = kDataMatrixRectangles;
    if (setting <= 0) return {{}, 1.5};
    if (setting == 1) return {all.first(7), 6.5};
    if (setting == 2) return {all.first(15), 8.5};
    return {all, 24};
}

}  // namespace vemrak
