// The samples of a grey JPEG's blocks of coefficients, computed apart from libjpeg, so that the threads of a page may
// share them: libjpeg reads the coefficients, which have to come one after the other, and turns each row of blocks
// into samples only after the one before.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vemrak {

constexpr int kBlockSide = 8;
constexpr int kBlockSize = kBlockSide * kBlockSide;

// Writes the 8 x 8 samples of one block, from column `left` of `rows`, as libjpeg's accurate integer inverse DCT gives
// them from the block's coefficients and their quantisation steps, both in natural order. That method's vector code
// holds its values in 16 bits and saturates where its plain code wraps, so each build gives the same samples only while
// every value stays in range; false for a block that leaves it, whose samples are then of no use.
bool block_samples(const int16_t* coefficients, const uint16_t* steps, uint8_t* const* rows, ptrdiff_t left);

}  // namespace vemrak
