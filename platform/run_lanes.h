#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight run widths at a time, for the scans along a line of runs. The operators of the vector types work lane by lane
// and compare as unsigned; a comparison gives all ones in the lanes where it holds.
namespace vemrak::platform {

using Runs8 = uint16_t __attribute__((vector_size(16)));
using Lanes8 = int16_t __attribute__((vector_size(16)));

constexpr int kRunLanes = 8;

inline Runs8 load_runs8(const uint16_t* runs) {
    Runs8 vector;
    std::memcpy(&vector, runs, sizeof vector);
    return vector;
}

inline void store_runs8(uint16_t* runs, Runs8 vector) {
    std::memcpy(runs, &vector, sizeof vector);
}

// The lanes in the opposite order.
inline Runs8 reversed_lanes(Runs8 runs) {
#if defined(__SSE2__)
    __m128i lanes = _mm_shuffle_epi32(reinterpret_cast<__m128i>(runs), _MM_SHUFFLE(0, 1, 2, 3));
    lanes = _mm_shufflelo_epi16(lanes, _MM_SHUFFLE(2, 3, 0, 1));
    return reinterpret_cast<Runs8>(_mm_shufflehi_epi16(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
#else
    return __builtin_shufflevector(runs, runs, 7, 6, 5, 4, 3, 2, 1, 0);
#endif
}

// Every lane `value`, which is not negative, or the widest run there can be if it is wider.
inline Runs8 splat_runs8(int value) {
    return Runs8{} + static_cast<uint16_t>(std::min(value, 0xFFFF));
}

// a - b where a is the wider, else 0.
inline Runs8 excess(Runs8 a, Runs8 b) {
#if defined(__SSE2__)
    return reinterpret_cast<Runs8>(_mm_subs_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    return a > b ? a - b : Runs8{};
#endif
}

inline Runs8 lane_min(Runs8 a, Runs8 b) {
    return a - excess(a, b);
}

inline Runs8 lane_max(Runs8 a, Runs8 b) {
    return a + excess(b, a);
}

// 2 * a, or the widest run there can be where that is wider.
inline Runs8 doubled(Runs8 a) {
#if defined(__SSE2__)
    return reinterpret_cast<Runs8>(_mm_adds_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(a)));
#else
    return a + lane_min(a, ~a);  // ~a is the room left below the widest
#endif
}

// Lane i gets lane i + `kLanes`; the top lanes get zeros.
template <int kLanes>
Runs8 lanes_from(Runs8 runs) {
#if defined(__SSE2__)
    return reinterpret_cast<Runs8>(_mm_srli_si128(reinterpret_cast<__m128i>(runs), 2 * kLanes));
#else
    Runs8 moved{};
    for (int lane = 0; lane + kLanes < kRunLanes; ++lane) moved[lane] = runs[lane + kLanes];
    return moved;
#endif
}

// Lane i + `kLanes` gets lane i; the bottom lanes get zeros.
template <int kLanes>
Runs8 lanes_to(Runs8 runs) {
#if defined(__SSE2__)
    return reinterpret_cast<Runs8>(_mm_slli_si128(reinterpret_cast<__m128i>(runs), 2 * kLanes));
#else
    Runs8 moved{};
    for (int lane = kLanes; lane < kRunLanes; ++lane) moved[lane] = runs[lane - kLanes];
    return moved;
#endif
}

// Lane i gets the widest of lanes 0 to i - 1, and lane 0 gets 0: halves, quarters and eighths of the lanes below.
inline Runs8 widest_below(Runs8 runs) {
    Runs8 widest = lanes_to<1>(runs);
    widest = lane_max(widest, lanes_to<1>(widest));
    widest = lane_max(widest, lanes_to<2>(widest));
    return lane_max(widest, lanes_to<4>(widest));
}

// The eight lanes combined into one with lane_min or lane_max: halves, then quarters, then eighths.
template <typename Combine>
int fold_lanes(Runs8 runs, Combine combine) {
    runs = combine(runs, lanes_from<4>(runs));
    runs = combine(runs, lanes_from<2>(runs));
    runs = combine(runs, lanes_from<1>(runs));
    return runs[0];
}

// Every lane gets the lanes combined with lane_min or lane_max: each lane with the one 4, then 2, then 1 away.
template <typename Combine>
Runs8 spread_lanes(Runs8 runs, Combine combine) {
    runs = combine(runs, __builtin_shufflevector(runs, runs, 4, 5, 6, 7, 0, 1, 2, 3));
    runs = combine(runs, __builtin_shufflevector(runs, runs, 2, 3, 0, 1, 6, 7, 4, 5));
    return combine(runs, __builtin_shufflevector(runs, runs, 1, 0, 3, 2, 5, 4, 7, 6));
}

struct RunRange {
    int narrowest = 0, widest = 0;
};

// Of `count` runs, at least 8. The blocks of 8 may overlap, as a run seen twice changes nothing.
inline RunRange range_of_runs(const uint16_t* runs, int count) {
    Runs8 narrowest = load_runs8(runs), widest = narrowest;
    for (int i = kRunLanes;; i += kRunLanes) {
        const Runs8 block = load_runs8(runs + std::min(i, count - kRunLanes));
        narrowest = lane_min(narrowest, block);
        widest = lane_max(widest, block);
        if (i >= count - kRunLanes) break;
    }
    return {.narrowest = fold_lanes(narrowest, lane_min), .widest = fold_lanes(widest, lane_max)};
}

// The sum of the first `count` lanes, 0 to 8.
inline int sum_of_lanes(Runs8 runs, int count) {
    constexpr Lanes8 kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7};
    runs &= reinterpret_cast<Runs8>(kLaneNumbers < static_cast<int16_t>(count));
#if defined(__SSE2__)
    // Each lane widened to 32 bits, then the four sums of pairs folded onto the lowest.
    const auto vector = reinterpret_cast<__m128i>(runs);
    __m128i sums =
        _mm_add_epi32(_mm_unpacklo_epi16(vector, _mm_setzero_si128()), _mm_unpackhi_epi16(vector, _mm_setzero_si128()));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
    return _mm_cvtsi128_si32(sums);
#else
    int sum = 0;
    for (int lane = 0; lane < kRunLanes; ++lane) sum += runs[lane];
    return sum;
#endif
}

// The first lane that holds, or kRunLanes if none does.
inline int first_lane(Lanes8 holds) {
#if defined(__SSE2__)
    // Two bits a lane; the bit above them all stops the count when no lane holds.
    const auto bytes = static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(holds)));
    return std::countr_zero(bytes | 0x10000U) / 2;
#else
    for (int lane = 0; lane < kRunLanes; ++lane)
        if (holds[lane]) return lane;
    return kRunLanes;
#endif
}

// Bit i is set where lane i holds.
inline uint32_t lane_bits(Lanes8 holds) {
#if defined(__SSE2__)
    const auto vector = reinterpret_cast<__m128i>(holds);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(vector, _mm_setzero_si128())));
#else
    uint32_t bits = 0;
    for (int lane = 0; lane < kRunLanes; ++lane) bits |= uint32_t{holds[lane] != 0} << lane;
    return bits;
#endif
}

inline bool any_lane(Lanes8 holds) {
    return first_lane(holds) < kRunLanes;
}

inline bool all_lanes(Lanes8 holds) {
#if defined(__SSE2__)
    return _mm_movemask_epi8(reinterpret_cast<__m128i>(holds)) == 0xFFFF;
#else
    for (int lane = 0; lane < kRunLanes; ++lane)
        if (!holds[lane]) return false;
    return true;
#endif
}

// a > b lane by lane. SSE2 compares only signed lanes, so both sides are moved by half the range first: one comparison
// less than the unsigned operator, and the move of a `b` that stays the same is done once.
inline Lanes8 above(Runs8 a, Runs8 b) {
#if defined(__SSE2__)
    const __m128i half = _mm_set1_epi16(INT16_MIN);
    return reinterpret_cast<Lanes8>(_mm_cmpgt_epi16(_mm_xor_si128(reinterpret_cast<__m128i>(a), half),
                                                    _mm_xor_si128(reinterpret_cast<__m128i>(b), half)));
#else
    return a > b;
#endif
}

// a <= b lane by lane, which SSE2 tells with one comparison less than a > b.
inline Lanes8 at_most(Runs8 a, Runs8 b) {
    return excess(a, b) == Runs8{};
}

}  // namespace vemrak::platform
