#include "platform/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vemrak::platform {

uint32_t last_system_error() {
    return static_cast<uint32_t>(errno);
}

void show_warning(const char* caption, const char* text) {
    const int pendingError = errno;
    if (isatty(STDERR_FILENO)) std::fprintf(stderr, "%s: %s\n", caption, text);
    errno = pendingError;
}

}  // namespace vemrak::platform
