// How the system tells of failures: to the program, and to a person.
#pragma once

#include <cstdint>

namespace vemrak::platform {

// The calling thread's last system error: GetLastError on Windows, errno elsewhere.
uint32_t last_system_error();

// Shows a warning when a person is there to see it: in a message box on a visible window station, or on standard
// error when that is a terminal. A service never blocks here.
void show_warning(const char* caption, const char* text);

}  // namespace vemrak::platform
