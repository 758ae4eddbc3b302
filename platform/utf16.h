// UTF-8 to UTF-16 and back, the same on every system. Like the Windows conversions these never refuse a text: what is
// not well formed becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vemrak::platform {

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace vemrak::platform
