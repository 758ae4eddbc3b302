/*
 * Confines a fuzz target's relative paths to one temporary folder per process, and screens text
 * for paths that would leave it.
 */
#include "tests/fuzz/private_folder.h"

#include <cstdlib>
#include <filesystem>

namespace vemrak::fuzz {

const std::string& enter_private_folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vemrak-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the string returned below is the real path.
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    std::filesystem::current_path(folder);
    return folder;
}

bool names_only_local_files(std::string_view text) {
    if (text.find("..") != std::string_view::npos) return false;
    for (size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', slash + 1)) {
        // A slash passes only right after an opening angle bracket or right before a closing one.
        const bool endTag = slash > 0 && text[slash - 1] == '<';
        const bool emptyTag = slash + 1 < text.size() && text[slash + 1] == '>';
        if (!endTag && !emptyTag) return false;
    }
    return true;
}

}  // namespace vemrak::fuzz
