#include "platform/paths.h"

#include <stdlib.h>
#include <unistd.h>

namespace vemrak::platform {

std::filesystem::path native_path(const char* path, bool /*utf8*/) {
    return path;
}

std::filesystem::path create_unique_file(const std::filesystem::path& folder, const char* prefix) {
    std::string name = (folder / prefix).native() + "XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return {};
    close(descriptor);
    return name;
}

}  // namespace vemrak::platform
