// A folder of the fuzz target's own, so that what a settings file or a job names stays inside it.
#pragma once

#include <string>
#include <string_view>

namespace vemrak::fuzz {

// Creates the folder once and makes it the current directory again; returns its path.
const std::string& enter_private_folder();

// True when no path in `text` could lead out of the current folder: no '/' but those of XML's end tags, and no "..".
bool names_only_local_files(std::string_view text);

}  // namespace vemrak::fuzz
