#include "platform/files.h"

#include <sys/stat.h>
#include <windows.h>

#include "platform/windows/text.h"

namespace vemrak::platform {

std::FILE* open_file(const char* path, const char* mode, bool utf8) {
    return _wfopen(wide_text(path, utf8).c_str(), wide_text(mode).c_str());
}

bool file_exists(const char* path, bool utf8) {
    return GetFileAttributesW(wide_text(path, utf8).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<uint64_t> file_size(std::FILE* file) {
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

}  // namespace vemrak::platform
