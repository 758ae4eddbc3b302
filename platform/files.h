// Files by path. A path is UTF-8 when `utf8` is set and in the system's narrow encoding otherwise; on POSIX systems
// the two are the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace vemrak::platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// As std::fopen.
std::FILE* open_file(const char* path, const char* mode, bool utf8);

bool file_exists(const char* path, bool utf8);

// Tells a file from every other on the system, whichever of its names, links or spellings a path uses.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t file = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// Nothing when there is no such file.
std::optional<FileIdentity> file_identity(const char* path, bool utf8);

// The length of an open regular file; nothing for a folder, a pipe or a device.
std::optional<uint64_t> file_size(std::FILE* file);

}  // namespace vemrak::platform
