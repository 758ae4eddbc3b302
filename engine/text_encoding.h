#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Values travel through the engine in UTF-8, with a zero byte written as C0 80 so that it does not end a C string.
namespace vemrak {

struct BarcodeState;

// The room for a value, its terminator included.
constexpr size_t kValueBufferSize = 8192;

// The value in the form that the Encoding setting asks for.
std::string _vk_encode_value(const BarcodeState& state, std::string_view value);

// Whether `text` is well-formed UTF-8 without control characters other than tab, line feed, return and a later 0.
bool _vk_is_valid_utf8(std::string_view text);

// One byte for each code point; those above 255 are dropped.
std::string _vk_utf8_to_latin1(std::string_view text);

void _vk_latin1_to_utf8(std::string& target, std::string_view source);

// Appends nothing for a negative code point or one above 0x1FFFFF.
void _vk_append_utf8(std::string& target, int32_t codePoint);

}  // namespace vemrak
