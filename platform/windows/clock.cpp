#include "platform/clock.h"

#include <windows.h>

namespace vemrak::platform {

CoarseClock::time_point CoarseClock::now() noexcept {
    return time_point(std::chrono::milliseconds(GetTickCount64()));  // the system's tick, every 10 to 16 ms
}

}  // namespace vemrak::platform
