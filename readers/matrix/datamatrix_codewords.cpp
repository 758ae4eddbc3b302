/*
 * Reads the modules of a mapping matrix in the order of the ECC200 placement, eight to a codeword,
 * and corrects the codewords by Reed-Solomon. ExtractData sweeps a copy of the grid and marks
 * there what it has read, so the caller's grid stays as it was. Reflection changes the grid itself
 * and so has to come before extraction; correction comes after it and works on the codewords in
 * place.
 */
#include "readers/matrix/datamatrix_codewords.h"

#include <array>
#include <utility>

namespace vemrak {
namespace {

struct Cell {
    int row, column;
};

// The eight modules of a codeword, most significant bit first (ISO/IEC 16022, annex F).
using Shape = std::array<Cell, 8>;

// Relative to the module of the last bit.
constexpr Shape kUtah = {{{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1}, {-1, 0}, {0, -2}, {0, -1}, {0, 0}}};

// Negative coordinates count from the far side of the matrix.
constexpr Shape kCorner1 = {{{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr Shape kCorner2 = {{{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
constexpr Shape kCorner3 = {{{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr Shape kCorner4 = {{{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};

// Differs from both module values, and its low bit is clear, so a module read a second time would
// count as light.
constexpr uint8_t kTaken = 2;

struct Placement {
    MappingGrid grid;  // a module becomes kTaken once it has been read
    int rows;
    int columns;
    std::vector<uint8_t> codewords;
};

// Coordinates are taken modulo the size of the matrix.
uint8_t& _vk_dm_mapping_bit(Placement& placement, Cell cell) {
    // The size is added first because % keeps the sign of a negative operand; that is enough for
    // coordinates down to minus the size.
    const int row = (cell.row + placement.rows) % placement.rows;
    const int column = (cell.column + placement.columns) % placement.columns;
    return placement.grid[row * placement.columns + column];
}

void take_codeword(Placement& placement, const Shape& shape) {
    int codeword = 0;
    for (const Cell cell : shape) {
        codeword = codeword << 1 | (std::exchange(_vk_dm_mapping_bit(placement, cell), kTaken) & 1);
    }
    placement.codewords.push_back(static_cast<uint8_t>(codeword));
}

// A shape that crosses an edge goes on at the opposite one, shifted along it.
Cell wrapped(const Placement& placement, Cell cell) {
    // The shift that goes with a wrapped row can push the column below 0, so the column is tested
    // second. With 10 rows and columns, {-1, 0} becomes {9, -2} and then {7, 8}.
    if (cell.row < 0) cell = {cell.row + placement.rows, cell.column + 4 - (placement.rows + 4) % 8};
    if (cell.column < 0) cell = {cell.row + 4 - (placement.columns + 4) % 8, cell.column + placement.columns};
    return cell;
}

void take_utah(Placement& placement, Cell at) {
    if (at.row < 0 || at.row >= placement.rows || at.column < 0 || at.column >= placement.columns) return;
    if (_vk_dm_mapping_bit(placement, at) == kTaken) return;
    Shape shape = kUtah;
    for (Cell& cell : shape) cell = wrapped(placement, {at.row + cell.row, at.column + cell.column});
    take_codeword(placement, shape);
}

// Has to run before take_utah at the same anchor: kCorner2 and kCorner3 mark module {rows - 2, 0},
// so that no ordinary shape is read from it as well. Their tests on the columns exclude each
// other.
void take_corner(Placement& placement, Cell at) {
    const int below = at.row - placement.rows;
    if (below == 0 && at.column == 0) take_codeword(placement, kCorner1);
    if (below == -2 && at.column == 0 && placement.columns % 4 != 0) take_codeword(placement, kCorner2);
    if (below == -2 && at.column == 0 && placement.columns % 8 == 4) take_codeword(placement, kCorner3);
    if (below == 4 && at.column == 2 && placement.columns % 8 == 0) take_codeword(placement, kCorner4);
}

// Sweeps the diagonals, up to the right and back down to the left.
void _vk_datamatrix_placement(Placement& placement) {
    // In an 8 by 8 matrix the anchors that yield a codeword are {4, 0}, {2, 2}, {0, 4}, then {1,
    // 7}, {3, 5}, {5, 3}, {7, 1}, and last {6, 6}: eight codewords for 64 modules.
    Cell at{4, 0};
    do {
        take_corner(placement, at);
        do {
            take_utah(placement, at);
            at = {at.row - 2, at.column + 2};
        } while (at.row >= 0 && at.column < placement.columns);
        at = {at.row + 1, at.column + 3};
        do {
            take_utah(placement, at);
            at = {at.row + 2, at.column - 2};
        } while (at.row < placement.rows && at.column >= 0);
        at = {at.row + 3, at.column + 1};
    } while (at.row < placement.rows || at.column < placement.columns);
}

BlockLayout layout_of(const DataMatrixSize& size) {
    // Rounded up, for blocks of unequal length: 1558 data codewords in 10 blocks give 156.
    return {.dataCodewords = (size.dataCodewords + size.blocks - 1) / size.blocks,
            .errorCodewords = size.errorCodewords / size.blocks,
            .blocks = size.blocks};
}

}  // namespace

std::vector<uint8_t> ExtractData(const MappingGrid& grid, const DataMatrixSize& size) {
    Placement placement{.grid = grid, .rows = size.mappingRows(), .columns = size.mappingColumns()};
    placement.codewords.reserve(size.totalCodewords());
    _vk_datamatrix_placement(placement);
    return std::move(placement.codewords);
}

void reflect_about_anti_diagonal(MappingGrid& grid, const DataMatrixSize& size) {
    const int side = size.mappingRows();
    for (int row = 0; row < side; ++row) {
        // Stops short of the anti-diagonal, so that each pair is swapped once and not back again.
        // With a side of 8, {0, 3} changes places with {4, 7}.
        for (int column = 0; row + column < side - 1; ++column) {
            std::swap(grid[row * side + column], grid[(side - 1 - column) * side + side - 1 - row]);
        }
    }
}

Correction _vk_datamatrix_correct(std::span<uint8_t> codewords, const DataMatrixSize& size) {
    Correction correction = rs_decode_gf256(codewords, layout_of(size), kDataMatrixReedSolomon);
    const bool smallSquare = size.rows == size.columns && size.rows >= 12 && size.rows <= 16;
    if (!smallSquare) return correction;

    // One error too many is still mended when the true value of a damaged codeword is 0.
    for (size_t i = 0; i < codewords.size() && correction.failed(); ++i) {
        const uint8_t saved = std::exchange(codewords[i], 0);
        correction = rs_decode_gf256(codewords, layout_of(size), kDataMatrixReedSolomon);
        // Puts the old value back, so that the zeros of failed attempts do not pile up.
        if (correction.failed()) codewords[i] = saved;
    }
    return correction;
}

bool is_datamatrix_codeword(std::span<const uint8_t> codewords, const DataMatrixSize& size) {
    return rs_is_codeword(codewords, layout_of(size), kDataMatrixReedSolomon);
}

}  // namespace vemrak
