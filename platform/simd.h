#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Loops marked VEMRAK_AVX2 are compiled for AVX2 besides the SSE2 of every x86-64, and run only where has_avx2(). Not
// on Windows, where GCC does not align the stack for the 32-byte vectors that such a loop may keep there.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
#define VEMRAK_AVX2 [[gnu::target("avx2")]]
#endif

// The few operations on many pixels at once that compilers do not find by themselves. Every x86-64 processor has SSE2.
namespace vemrak::platform {

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Truths16 = int8_t __attribute__((vector_size(16)));  // what comparing two Bytes16 gives: each lane 0 or -1

inline Bytes16 load16(const uint8_t* bytes) {
    Bytes16 vector;
    std::memcpy(&vector, bytes, sizeof vector);
    return vector;
}

inline void store16(uint8_t* bytes, Bytes16 vector) {
    std::memcpy(bytes, &vector, sizeof vector);
}

inline Bytes16 splat16(uint8_t byte) {
    return Bytes16{} + byte;
}

inline bool has_avx2() {
#if defined(VEMRAK_AVX2)
    static const bool kHasAvx2 = __builtin_cpu_supports("avx2");
    return kHasAvx2;
#else
    return false;
#endif
}

// Bit i is set where lane i is true.
inline uint32_t mask_of(Truths16 truths) {
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(truths)));
#else
    uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) mask |= uint32_t{truths[i] != 0} << i;
    return mask;
#endif
}

inline Bytes16 max16(Bytes16 a, Bytes16 b) {
    return a > b ? a : b;
}

// a - b lane by lane, 0 where b is larger.
inline Bytes16 minus_or_zero(Bytes16 a, Bytes16 b) {
#if defined(__SSE2__)
    return reinterpret_cast<Bytes16>(_mm_subs_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    return max16(a, b) - b;
#endif
}

// Lane i takes lane i - kShift, or 0 where that is outside.
template <int kShift, size_t... kI>
inline Bytes16 moved_lanes(Bytes16 vector, std::index_sequence<kI...>) {
    constexpr auto source = [](int lane) { return lane >= 0 && lane < 16 ? lane : 16; };
    return __builtin_shufflevector(vector, Bytes16{}, source(static_cast<int>(kI) - kShift)...);
}

// A shift by kLanes lanes towards the end, with zeros coming in.
template <int kLanes>
inline Bytes16 shifted_up(Bytes16 vector) {
    return moved_lanes<kLanes>(vector, std::make_index_sequence<16>());
}

// A shift by kLanes lanes towards the start, with zeros coming in.
template <int kLanes>
inline Bytes16 shifted_down(Bytes16 vector) {
    return moved_lanes<-kLanes>(vector, std::make_index_sequence<16>());
}

// Lane i holds the largest of lanes 0 to i.
inline Bytes16 max_up_to_each(Bytes16 vector) {
    vector = max16(vector, shifted_up<1>(vector));
    vector = max16(vector, shifted_up<2>(vector));
    vector = max16(vector, shifted_up<4>(vector));
    return max16(vector, shifted_up<8>(vector));
}

// Lane 0 holds the largest lane, and no other lane holds more.
inline Bytes16 max_into_first(Bytes16 vector) {
    vector = max16(vector, shifted_down<8>(vector));
    vector = max16(vector, shifted_down<4>(vector));
    vector = max16(vector, shifted_down<2>(vector));
    return max16(vector, shifted_down<1>(vector));
}

// Bit i is set where bytes[i] < limit, for 16 bytes.
inline uint32_t mask_below16(const uint8_t* bytes, uint8_t limit) {
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(load16(bytes) < limit)));
#else
    uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) mask |= uint32_t{bytes[i] < limit} << i;
    return mask;
#endif
}

// The same for `count` bytes, at most 64.
inline uint64_t mask_below(const uint8_t* bytes, int count, uint8_t limit) {
    uint64_t mask = 0;
    int i = 0;
    for (; i + 16 <= count; i += 16) mask |= uint64_t{mask_below16(bytes + i, limit)} << i;
    for (; i < count; ++i) mask |= uint64_t{bytes[i] < limit} << i;
    return mask;
}

}  // namespace vemrak::platform
