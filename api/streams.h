// Whole-file reading and checked writing, for the files that the programming interface reads and writes itself.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vemrak {

std::string read_to_end(std::FILE* file);

// A failure shows when the file is closed.
void write_text(std::FILE* file, std::string_view text);

// Closes a file and tells whether all that was written has reached it.
[[nodiscard]] bool close_written_file(platform::File file);

}  // namespace vemrak
