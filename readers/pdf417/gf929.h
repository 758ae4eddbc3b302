// The Reed-Solomon code of ISO/IEC 15438, over the integers modulo 929.
#pragma once

#include <span>

namespace vemrak {

// The code cannot tell more positions apart.
constexpr int kMaxPdf417Codewords = 928;

// Fills in the codewords that are negative, and corrects at most one that is wrong. `codewords` are in reading order
// and end in `ecCount` check codewords. True only when the result satisfies every one of those; after a failure
// `codewords` holds nothing of use.
bool gf929_correct(std::span<int> codewords, int ecCount);

}  // namespace vemrak
