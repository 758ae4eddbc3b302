// The conversions between the library's narrow texts and the system's wide ones.
#pragma once

#include <string>
#include <string_view>

namespace vemrak::platform {

// A narrow text is UTF-8 when `utf8` is set, and in the process's ANSI code page otherwise.
std::wstring wide_text(std::string_view text, bool utf8 = true);
std::string narrow_text(std::wstring_view text, bool utf8 = true);

}  // namespace vemrak::platform
