#include "platform/folders.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace vemrak::platform {

const char kPathSeparator = '/';

std::optional<std::vector<FolderEntry>> list_folder(const char* path, bool /*utf8*/) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path), closedir);
    if (!folder) return std::nullopt;

    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status;
        const bool isFolder = fstatat(dirfd(folder.get()), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        entries.push_back({.name = std::string(name), .isFolder = isFolder});
    }
    std::ranges::sort(entries, {}, &FolderEntry::name);
    return entries;
}

std::string current_folder(bool /*utf8*/) {
    char path[PATH_MAX];
    return getcwd(path, sizeof path) ? path : "";
}

std::string absolute_path(const char* path, bool utf8) {
    if (path[0] == kPathSeparator) return path;
    const std::string folder = current_folder(utf8);
    return (folder.empty() ? "." : folder) + kPathSeparator + path;
}

bool change_folder(const char* path, bool /*utf8*/) {
    return chdir(path) == 0;
}

}  // namespace vemrak::platform
