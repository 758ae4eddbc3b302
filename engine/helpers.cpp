/*
 * Compares text with ASCII case folded, the end of a view counting as a zero byte, and formats
 * warnings for the platform's message box.
 */
#include "engine/helpers.h"

#include <cstdarg>
#include <cstdio>

#include "platform/messages.h"

namespace vemrak {
namespace {

int folded_byte(std::string_view text, size_t i) {
    const int byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

}  // namespace

int vemrakStrnicmp(std::string_view a, std::string_view b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int first = folded_byte(a, i), second = folded_byte(b, i);
        if (first != second || first == 0) return first - second;
    }
    return 0;
}

int vemrakStricmp(std::string_view a, std::string_view b) {
    // The extra position takes in the end of `a`: "ab" against "ABC" comes to 0 - 'c', or -99,
    // rather than a match.
    return vemrakStrnicmp(a, b, a.size() + 1);
}

void _vk_warning_box(const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    platform::show_warning("Vemrak Barcode", message);
}

}  // namespace vemrak
