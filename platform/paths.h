// The way from the caller's paths to those of std::filesystem. `utf8` is as in files.h.
#pragma once

#include <filesystem>
#include <string>

namespace vemrak::platform {

// A path of any length, in the form in which the system takes it.
std::filesystem::path native_path(const char* path, bool utf8);

inline std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Creates an empty file under a new name that starts with `prefix`. Empty on failure.
std::filesystem::path create_unique_file(const std::filesystem::path& folder, const char* prefix);

}  // namespace vemrak::platform
