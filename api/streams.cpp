/*
 * Reads a C stream to its end in 4096-byte chunks, and writes text whose errors are gathered when
 * the file is closed.
 */
#include "api/streams.h"

namespace vemrak {

std::string read_to_end(std::FILE* file) {
    std::string text;
    char chunk[4096];
    while (const size_t length = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, length);
    return text;
}

void write_text(std::FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

bool close_written_file(platform::File file) {
    // Asked before fclose, which ends the stream and may itself fail while flushing.
    const bool written = !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace vemrak
