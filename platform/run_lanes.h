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

// Every lane `value`, clamped to the widths that a run can have.
inline Runs8 splat_runs8(int value) {
    return Runs8{} + static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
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

inline bool any_lane(Lanes8 holds) {
    return first_lane(holds) < kRunLanes;
}

}  // namespace vemrak::platform
