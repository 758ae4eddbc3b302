// The clock that time-outs are measured by.
#pragma once

#include <chrono>
#include <cstdint>

namespace vemrak::platform {

// A steady clock that ticks a few times a millisecond or less, for limits given in milliseconds. The scan reads it at
// every line it reads, so reading it must cost next to nothing: where the system keeps such a clock, this is it.
struct CoarseClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
};

}  // namespace vemrak::platform
