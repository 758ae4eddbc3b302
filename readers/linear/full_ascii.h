// Code 39 and Code 93 reach the characters outside their own sets with pairs of a shift character and a letter.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vemrak {

// Room for the longest converted Code 39 text and its terminator.
constexpr int kFullAsciiBufferSize = 512;

// Writes the plain form of `text`, zero-terminated, to `out` and returns its length; 0 when `text` is not full-ASCII
// Code 39 or does not fit. A shift at the very end is dropped.
int code39_full_ascii_decode(std::string_view text, std::span<char> out);

// Converts `text` when it is valid and holds at least one shift; otherwise leaves it alone and returns false.
bool code39_full_ascii_in_place(std::string& text);

// In the order of their Code 93 values, 43 to 46.
enum class Code93Shift { kDollar, kPercent, kSlash, kPlus, kNone };

// The byte that `character` stands for after the pending `shift`, which it uses up.
char code93_full_ascii_char(char character, Code93Shift& shift);

}  // namespace vemrak
