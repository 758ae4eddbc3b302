/*
 * Opens, tests, identifies and measures files through wide-character calls, with paths passing
 * through wide_text first. Failure is reported as null, false or an empty optional.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <windows.h>

#include "platform/windows/text.h"

namespace vemrak::platform {

std::FILE* open_file(const char* path, const char* mode, bool utf8) {
    return _wfopen(wide_text(path, utf8).c_str(), wide_text(mode).c_str());
}

// A folder counts as existing too, since it also has attributes.
bool file_exists(const char* path, bool utf8) {
    return GetFileAttributesW(wide_text(path, utf8).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The backup flag lets folders be opened as well. Volume and file index together identify the
// file, whichever path led to it.
std::optional<FileIdentity> file_identity(const char* path, bool utf8) {
    // No access at all is asked for, so that a file that others hold open can still be named.
    const HANDLE file =
        CreateFileW(wide_text(path, utf8).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information);
    // Closed before the result is tested, so that both returns below release the handle.
    CloseHandle(file);
    if (!known) return std::nullopt;
    return FileIdentity{.volume = information.dwVolumeSerialNumber,
                        .file = uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

std::optional<uint64_t> file_size(std::FILE* file) {
    struct _stat64 status;
    // Pipes and devices have no fixed size and give nothing.
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

}  // namespace vemrak::platform
