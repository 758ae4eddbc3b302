// Folder listings and the process's current folder. `utf8` is as in files.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vemrak::platform {

extern const char kPathSeparator;

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of a folder sorted by name, without "." and ".."; nothing when it cannot be read.
std::optional<std::vector<FolderEntry>> list_folder(const char* path, bool utf8);

// Empty when it cannot be told.
std::string current_folder(bool utf8);

// The path in a form that no longer depends on the current folder. It need not exist.
std::string absolute_path(const char* path, bool utf8);

bool change_folder(const char* path, bool utf8);

}  // namespace vemrak::platform
