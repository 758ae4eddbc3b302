#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The few operations on many pixels at once that compilers do not find by themselves. Every x86-64 processor has SSE2.
namespace vemrak::platform {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

inline Bytes16 load16(const uint8_t* bytes) {
    Bytes16 vector;
    std::memcpy(&vector, bytes, sizeof vector);
    return vector;
}

inline void store16(uint8_t* bytes, Bytes16 vector) {
    std::memcpy(bytes, &vector, sizeof vector);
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
