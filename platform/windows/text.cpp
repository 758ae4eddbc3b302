/*
 * Converts between narrow and wide text with two system calls each, one to measure and one to
 * fill. Lengths are passed explicitly, so the input needs no terminator and the result's size does
 * not count one.
 */
#include "platform/windows/text.h"

#include <windows.h>

#include <climits>

namespace vemrak::platform {

std::wstring wide_text(std::string_view text, bool utf8) {
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    // The system takes the length as an int and treats zero as an error, so both cases give an
    // empty text.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string narrow_text(std::wstring_view text, bool utf8) {
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

}  // namespace vemrak::platform
