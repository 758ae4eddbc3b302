#include "platform/files.h"

#include <sys/stat.h>

namespace vemrak::platform {

std::FILE* open_file(const char* path, const char* mode, bool /*utf8*/) {
    return std::fopen(path, mode);
}

bool file_exists(const char* path, bool /*utf8*/) {
    struct stat status;
    return stat(path, &status) == 0;
}

std::optional<FileIdentity> file_identity(const char* path, bool /*utf8*/) {
    struct stat status;
    if (stat(path, &status) != 0) return std::nullopt;
    return FileIdentity{.volume = static_cast<uint64_t>(status.st_dev), .file = static_cast<uint64_t>(status.st_ino)};
}

std::optional<uint64_t> file_size(std::FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

}  // namespace vemrak::platform
