/*
 * Turns narrow paths into native ones and creates temporary files.
 */
#include "platform/paths.h"

#include <windows.h>

#include "platform/windows/text.h"

namespace vemrak::platform {

std::filesystem::path native_path(const char* path, bool utf8) {
    return wide_text(path, utf8);
}

std::filesystem::path create_unique_file(const std::filesystem::path& folder, const char* prefix) {
    wchar_t name[MAX_PATH];
    // The zero makes the system choose an unused name and create the file, which reserves it.
    if (GetTempFileNameW(folder.c_str(), wide_text(prefix).c_str(), 0, name) == 0) return {};
    return name;
}

}  // namespace vemrak::platform
