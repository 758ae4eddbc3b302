#include "platform/clock.h"

#include <ctime>

namespace vemrak::platform {

CoarseClock::time_point CoarseClock::now() noexcept {
#if defined(CLOCK_MONOTONIC_COARSE)
    constexpr clockid_t kClock = CLOCK_MONOTONIC_COARSE;  // the last tick, read without asking the hardware
#else
    constexpr clockid_t kClock = CLOCK_MONOTONIC;
#endif
    timespec now{};
    clock_gettime(kClock, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace vemrak::platform
