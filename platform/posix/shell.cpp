#include "platform/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"

namespace vemrak::platform {

void open_document(void* /*window*/, const char* path, const char* folder) {
    // A file's path has to hold in the new folder, and no path may pass for an option. A URL stays as it is.
    const bool isLocal = path[0] == '-' || file_exists(path, true);
    const std::string argument = isLocal ? absolute_path(path, true) : path;

    // The child ends at once and leaves its own child to the system, so the host has no zombie to collect.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            [[maybe_unused]] const int entered = chdir(folder);  // the start of a URL is no folder
            execlp("xdg-open", "xdg-open", argument.c_str(), static_cast<char*>(nullptr));
        }
        _exit(EXIT_SUCCESS);
    }
    while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
}

bool initialise_ole() {
    return true;
}

void uninitialise_ole() {}

Library load_com_server(const char* path) {
    return path[0] ? load_library(path) : nullptr;  // an empty name would give the host program
}

}  // namespace vemrak::platform
