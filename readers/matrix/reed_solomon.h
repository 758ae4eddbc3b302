// Reed-Solomon error correction over GF(256), shared by QR Code and DataMatrix.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vemrak {

// A field GF(256) with the primitive element alpha = 2, and where in it the roots of the generator polynomial begin.
struct ReedSolomonCode {
    static constexpr int kOrder = 255;

    std::array<uint8_t, 2 * kOrder> power{};  // two periods, so that a sum of two logarithms needs no reduction
    std::array<uint8_t, kOrder + 1> logarithm{};
    int firstRoot = 0;
};

constexpr ReedSolomonCode make_reed_solomon_code(int polynomial, int firstRoot) {
    ReedSolomonCode code{.firstRoot = firstRoot};
    int element = 1;
    for (int exponent = 0; exponent < ReedSolomonCode::kOrder; ++exponent) {
        code.power[exponent] = code.power[exponent + ReedSolomonCode::kOrder] = static_cast<uint8_t>(element);
        code.logarithm[element] = static_cast<uint8_t>(exponent);
        element <<= 1;
        if (element > 0xFF) element ^= polynomial;
    }
    return code;
}

inline constexpr ReedSolomonCode kQrReedSolomon = make_reed_solomon_code(0x11D, 0);          // ISO/IEC 18004
inline constexpr ReedSolomonCode kDataMatrixReedSolomon = make_reed_solomon_code(0x12D, 1);  // ISO/IEC 16022

// Codeword i of block g stands at g + i * blocks in the stream: data first, highest power first. From the ninth block
// on a block has one data codeword fewer, which is the layout of the 144x144 DataMatrix symbol.
struct BlockLayout {
    int dataCodewords = 0;   // of one block
    int errorCodewords = 0;  // of one block, 2 to 73
    int blocks = 1;
};

struct Correction {
    int corrected = -1;  // codewords changed in all blocks; -1 when a block cannot be corrected
    int rank = 0;        // errors found in the last block examined
    int quality = 0;     // 100 for a clean stream, 0 once the corrections add up to the capacity of one block

    bool failed() const { return corrected < 0; }
};

// Corrects up to errorCodewords / 2 errors a block, in place. The first block that fails ends the call and is left as
// it was. A layout that does not fit the stream fails too.
//
// Damage beyond the capacity can pass for a success: ask rs_is_codeword() before trusting the data.
Correction rs_decode_gf256(std::span<uint8_t> stream, const BlockLayout& layout, const ReedSolomonCode& code);

// Whether every syndrome of every block is zero, including the one that correction leaves unused when the number of
// error-correction codewords is odd.
bool rs_is_codeword(std::span<const uint8_t> stream, const BlockLayout& layout, const ReedSolomonCode& code);

}  // namespace vemrak
