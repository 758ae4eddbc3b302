#include "platform/messages.h"

#include <windows.h>

namespace vemrak::platform {
namespace {

// A service runs on a window station that nobody sees, where a message box would wait for ever.
bool is_window_station_visible() {
    USEROBJECTFLAGS flags;
    const HWINSTA station = GetProcessWindowStation();
    return station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
           (flags.dwFlags & WSF_VISIBLE);
}

}  // namespace

uint32_t last_system_error() {
    return GetLastError();
}

void show_warning(const char* caption, const char* text) {
    const DWORD pendingError = GetLastError();
    if (is_window_station_visible()) MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    SetLastError(pendingError);
}

}  // namespace vemrak::platform
