#include "input/jpeg_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/simd.h"

// Every function that takes or gives a vector of 32 bytes is inlined into its caller, compiled for AVX2 or for SSE2,
// so that no call passes one in a register whose width depends on the target.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vemrak {
namespace {

// The method's fixed-point constants: 13 fraction bits, and two more kept between the passes.
constexpr int kConstantBits = 13;
constexpr int kFirstPassBits = 2;
constexpr int kFirstPassShift = kConstantBits - kFirstPassBits;
constexpr int kSecondPassShift = kConstantBits + kFirstPassBits + 3;  // and the DCT's own factor of 8

constexpr int32_t fixed(double value) {
    return static_cast<int32_t>(value * (1 << kConstantBits) + 0.5);
}

// The most that the sizes of a line's values may add up to. Its transform then stays within 32 bits, as libjpeg's
// plain code keeps it on Windows, and every sum that its vector code forms before it multiplies fits its 16 bits.
constexpr int32_t kMostLineSum = 16383;
// The samples, before the shift by 128, on which the vector code's clamping and the plain code's wrapping table agree.
constexpr int32_t kLowestAgreed = -512, kHighestAgreed = 511;
constexpr int32_t kCentre = 128, kHighestSample = 255;

// Eight lines side by side, a value of each in one vector, so that each step of the transform is a vector operation.
using Lanes = int32_t __attribute__((vector_size(32)));
using LaneBlock = std::array<Lanes, kBlockSide>;  // value `k` of every line in element `k`
using Grid = std::array<int32_t, kBlockSize>;

template <typename Value>
[[gnu::always_inline]] inline Value descaled(Value value, int shift) {
    return (value + (1 << (shift - 1))) >> shift;
}

// The transform of eight lines at once, not yet descaled: libjpeg's even and odd parts, with its constants.
[[gnu::always_inline]] inline LaneBlock inverse_lanes(const LaneBlock& in) {
    constexpr int32_t c0541 = fixed(0.541196100), c1847 = fixed(1.847759065), c0765 = fixed(0.765366865);
    constexpr int32_t c1175 = fixed(1.175875602), c0899 = fixed(0.899976223), c2562 = fixed(2.562915447);
    constexpr int32_t c1961 = fixed(1.961570560), c0390 = fixed(0.390180644), c0298 = fixed(0.298631336);
    constexpr int32_t c2053 = fixed(2.053119869), c3072 = fixed(3.072711026), c1501 = fixed(1.501321110);
    const Lanes z1 = (in[2] + in[6]) * c0541;
    const Lanes even2 = z1 - in[6] * c1847, even3 = z1 + in[2] * c0765;
    const Lanes even0 = (in[0] + in[4]) << kConstantBits, even1 = (in[0] - in[4]) << kConstantBits;
    const Lanes sum10 = even0 + even3, sum13 = even0 - even3, sum11 = even1 + even2, sum12 = even1 - even2;
    const Lanes z5 = (in[7] + in[5] + in[3] + in[1]) * c1175;
    const Lanes y1 = -(in[7] + in[1]) * c0899, y2 = -(in[5] + in[3]) * c2562;
    const Lanes y3 = z5 - (in[7] + in[3]) * c1961, y4 = z5 - (in[5] + in[1]) * c0390;
    const Lanes odd0 = in[7] * c0298 + y1 + y3, odd1 = in[5] * c2053 + y2 + y4;
    const Lanes odd2 = in[3] * c3072 + y2 + y3, odd3 = in[1] * c1501 + y1 + y4;
    return {sum10 + odd3, sum11 + odd2, sum12 + odd1, sum13 + odd0,
            sum13 - odd0, sum12 - odd1, sum11 - odd2, sum10 - odd3};
}

[[gnu::always_inline]] inline bool lines_are_small(const LaneBlock& block) {
    // Each size counts for no more than the whole limit, so that the sums cannot overflow.
    Lanes sums{};
    for (const Lanes& values : block) {
        const Lanes sizes = values < 0 ? -values : values;
        sums += sizes > kMostLineSum ? kMostLineSum + 1 : sizes;
    }
    bool small = true;
    for (int lane = 0; lane < kBlockSide; ++lane) small &= sums[lane] <= kMostLineSum;
    return small;
}

[[gnu::always_inline]] inline LaneBlock lanes_of(const Grid& grid) {
    LaneBlock block;
    std::memcpy(block.data(), grid.data(), sizeof block);
    return block;
}

// Element `k` of `block` becomes lane `k` of every element.
[[gnu::always_inline]] inline LaneBlock transposed(const LaneBlock& block) {
    Grid in, out;
    std::memcpy(in.data(), block.data(), sizeof in);
    for (int k = 0; k < kBlockSide; ++k) {
        for (int lane = 0; lane < kBlockSide; ++lane) out[lane * kBlockSide + k] = in[k * kBlockSide + lane];
    }
    return lanes_of(out);
}

// The columns' pass, then the rows'. False where a line's values are too large, or a sample leaves the agreed range.
[[gnu::always_inline]] inline bool samples_of(const int16_t* coefficients, const uint16_t* steps, uint8_t* const* rows,
                                              ptrdiff_t left) {
    Grid values;  // a coefficient and its step fit in 32 bits
    for (int i = 0; i < kBlockSize; ++i) values[i] = int32_t{coefficients[i]} * steps[i];
    const LaneBlock coded = lanes_of(values);
    if (!lines_are_small(coded)) return false;
    LaneBlock columns = inverse_lanes(coded);  // row k of every column
    for (Lanes& row : columns) row = descaled(row, kFirstPassShift);
    const LaneBlock between = transposed(columns);  // column k of every row
    if (!lines_are_small(between)) return false;
    LaneBlock done = inverse_lanes(between);  // column k of every row
    Lanes outside{};
    for (Lanes& value : done) {
        value = descaled(value, kSecondPassShift);
        outside |= (value < kLowestAgreed) | (value > kHighestAgreed);
        value += kCentre;
        value = value < 0 ? 0 : value;
        value = value > kHighestSample ? kHighestSample : value;
    }
    Grid samples;
    std::memcpy(samples.data(), done.data(), sizeof samples);
    for (int row = 0; row < kBlockSide; ++row) {
        for (int column = 0; column < kBlockSide; ++column)
            rows[row][left + column] = static_cast<uint8_t>(samples[column * kBlockSide + row]);
    }
    bool inside = true;
    for (int lane = 0; lane < kBlockSide; ++lane) inside &= outside[lane] == 0;
    return inside;
}

#if defined(VEMRAK_AVX2)
VEMRAK_AVX2 bool samples_by_avx2(const int16_t* coefficients, const uint16_t* steps, uint8_t* const* rows,
                                 ptrdiff_t left) {
    return samples_of(coefficients, steps, rows, left);
}
#endif

bool samples_by_sse2(const int16_t* coefficients, const uint16_t* steps, uint8_t* const* rows, ptrdiff_t left) {
    return samples_of(coefficients, steps, rows, left);
}

// Where only the mean is coded, as in nearly every block of a page's paper, all 64 samples are the same: the mean
// times 4 between the passes, descaled by 5 bits after them, as the whole transform would give.
bool flat_samples(int32_t mean, uint8_t* const* rows, ptrdiff_t left) {
    if (mean < -kMostLineSum || mean > kMostLineSum) return false;
    const int32_t value = descaled(mean << kFirstPassBits, kSecondPassShift - kConstantBits);
    if (value < kLowestAgreed || value > kHighestAgreed) return false;
    const uint64_t eight =
        uint64_t{static_cast<uint8_t>(std::clamp(value + kCentre, 0, kHighestSample))} * 0x0101010101010101;
    for (int row = 0; row < kBlockSide; ++row) std::memcpy(rows[row] + left, &eight, sizeof eight);
    return true;
}

}  // namespace

bool block_samples(const int16_t* coefficients, const uint16_t* steps, uint8_t* const* rows, ptrdiff_t left) {
    int16_t detail = 0;
    for (int i = 1; i < kBlockSize; ++i) detail |= coefficients[i];
    if (detail == 0) return flat_samples(int32_t{coefficients[0]} * steps[0], rows, left);
#if defined(VEMRAK_AVX2)
    if (platform::has_avx2()) return samples_by_avx2(coefficients, steps, rows, left);
#endif
    return samples_by_sse2(coefficients, steps, rows, left);
}

}  // namespace vemrak
