/*
 * Turns shift pairs into single bytes, by fixed offsets between letters and their targets or, for
 * the percent shift, by a table. Code 39 is converted as a whole text, and one bad pair rejects
 * all of it. Code 93 goes character by character, with the pending shift held by the caller, and
 * passes most unpaired characters through.
 */
#include "readers/linear/full_ascii.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vemrak {
namespace {

// %A to %Z. The pairs for NUL and DEL (%T, %U, %X, %Y, %Z) all give the byte 0xB1.
constexpr std::string_view kPercentPairs = "\x1B\x1C\x1D\x1E\x1F;<=>?[\\]^_{|}~\xB1\xB1@`\xB1\xB1\xB1";
// One entry per letter, so that `letter - 'A'` stays inside the table.
static_assert(kPercentPairs.size() == 26);

constexpr bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_shift(char c) { return c == '$' || c == '%' || c == '+' || c == '/'; }
constexpr bool is_plain(char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.'; }

constexpr char to_control(char letter) { return static_cast<char>(letter - '@'); }
constexpr char to_lower_case(char letter) { return static_cast<char>(letter + ('a' - 'A')); }
// 'A' gives '!', 'O' gives '/' and 'Z' gives ':'.
constexpr char to_punctuation(char letter) { return static_cast<char>(letter - ('A' - '!')); }

std::optional<char> code39_pair(char shift, char letter) {
    if (!is_letter(letter)) return std::nullopt;
    if (shift == '$') return to_control(letter);
    if (shift == '%') return kPercentPairs[letter - 'A'];
    if (shift == '+') return to_lower_case(letter);
    // Only the slash shift is left here, since the caller has tested for a shift. P to Y have no
    // pair with it.
    if (letter <= 'O' || letter == 'Z') return to_punctuation(letter);
    return std::nullopt;
}

}  // namespace

int code39_full_ascii_decode(std::string_view text, std::span<char> out) {
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::optional<char> decoded;
        if (is_plain(text[i])) {
            decoded = text[i];
        } else if (is_shift(text[i])) {
            if (++i == text.size()) break;
            decoded = code39_pair(text[i - 1], text[i]);
        }
        // Still empty for a character outside the set or a pair without meaning.
        if (!decoded || length >= out.size()) return 0;
        out[length++] = *decoded;
    }
    // The terminator needs a place too: five bytes of room hold four characters.
    if (length >= out.size()) return 0;
    out[length] = '\0';
    return static_cast<int>(length);
}

bool code39_full_ascii_in_place(std::string& text) {
    // With no more room than the text has characters, only a text that shrinks fits.
    std::array<char, kFullAsciiBufferSize> buffer;
    // The terminator makes an unshifted text one too long: "AB" fails with 2 bytes, while "+AB"
    // becomes "aB" and fits its 3.
    const int length = code39_full_ascii_decode(text, std::span(buffer).first(std::min(text.size(), buffer.size())));
    if (length == 0) return false;
    text.assign(buffer.data(), length);
    return true;
}

char code93_full_ascii_char(char character, Code93Shift& shift) {
    // Clears the shift before any branch returns, so it acts on one character only.
    switch (std::exchange(shift, Code93Shift::kNone)) {
        case Code93Shift::kDollar:
            return to_control(character);
        case Code93Shift::kPercent:
            return is_letter(character) ? kPercentPairs[character - 'A'] : character;
        case Code93Shift::kSlash: {
            // Narrower than for Code 39: M and N after a slash stay letters here, where Code 39
            // makes them '-' and '.'.
            const bool paired = (character >= 'A' && character <= 'L') || character == 'O' || character == 'Z';
            return paired ? to_punctuation(character) : character;
        }
        case Code93Shift::kPlus:
            return to_lower_case(character);
        case Code93Shift::kNone:
            break;
    }
    return character;
}

}  // namespace vemrak
