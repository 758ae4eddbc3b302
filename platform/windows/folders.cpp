/*
 * Lists, reports and changes folders, converting to wide text on the way in and back to the
 * caller's encoding on the way out. The path queries call the system twice, first for the buffer
 * size and then for the text.
 */
#include "platform/folders.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/windows/text.h"

namespace vemrak::platform {

const char kPathSeparator = '\\';

std::optional<std::vector<FolderEntry>> list_folder(const char* path, bool utf8) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((wide_text(path, utf8) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;

    std::vector<FolderEntry> entries;
    // The first entry arrives with the search handle, so it is handled before FindNextFileW is
    // called. A continue still evaluates the loop condition and so moves on.
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back(
            {.name = narrow_text(name, utf8), .isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::ranges::sort(entries, {}, &FolderEntry::name);
    return entries;
}

std::string current_folder(bool utf8) {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    // The first call counts the terminator and a successful second one does not: "C:\Temp" gives
    // 8, then 7. A length that no longer fits means the folder changed in between, and the result
    // is empty.
    folder.resize(length < folder.size() ? length : 0);
    return narrow_text(folder, utf8);
}

std::string absolute_path(const char* path, bool utf8) {
    const std::wstring relative = wide_text(path, utf8);
    std::wstring full(GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(relative.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // On failure the caller gets its own path back unchanged.
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    return narrow_text(full, utf8);
}

bool change_folder(const char* path, bool utf8) {
    return SetCurrentDirectoryW(wide_text(path, utf8).c_str());
}

}  // namespace vemrak::platform
