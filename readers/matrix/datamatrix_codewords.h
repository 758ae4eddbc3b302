// From the data modules of a DataMatrix symbol to its corrected codewords.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "readers/matrix/datamatrix_sizes.h"
#include "readers/matrix/reed_solomon.h"

namespace vemrak {

// The mapping matrix, row by row from the top left; 1 is dark.
using MappingGrid = std::vector<uint8_t>;

// All codewords of the symbol, in the order of the ECC200 placement.
std::vector<uint8_t> ExtractData(const MappingGrid& grid, const DataMatrixSize& size);

// Exchanges the roles of the two finder legs of a square symbol.
void reflect_about_anti_diagonal(MappingGrid& grid, const DataMatrixSize& size);

Correction _vk_datamatrix_correct(std::span<uint8_t> codewords, const DataMatrixSize& size);

// Whether a correction has really arrived at a codeword.
bool is_datamatrix_codeword(std::span<const uint8_t> codewords, const DataMatrixSize& size);

}  // namespace vemrak
