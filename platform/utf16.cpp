/*
 * Converts between UTF-8 and UTF-16 one code point at a time. In both directions take_code_point
 * removes at least one unit from the front of the view and append_code_point encodes what it
 * returned, so the loops end on any input. An ill-formed sequence passes between the two as
 * U+FFFD.
 */
#include "platform/utf16.h"

#include <bit>
#include <cstdint>

namespace vemrak::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstPairedCode = 0x10000;
constexpr char32_t kLastCode = 0x10FFFF;

// The smallest code point that needs 1, 2, 3 and 4 bytes of UTF-8.
constexpr char32_t kFirstCodeOfLength[] = {0, 0x80, 0x800, kFirstPairedCode};

constexpr bool is_surrogate(char32_t code) {
    return code >= kHighSurrogates && code < kSurrogatesEnd;
}

// The view must not be empty. A byte that does not continue the sequence stays in the view and is
// read next as a lead: E2 41 gives U+FFFD, then 'A'.
char32_t take_code_point(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the sequence length; a single one marks a continuation byte
    // without a lead.
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Overlong forms are refused here: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    return code < kFirstCodeOfLength[length - 1] || code > kLastCode || is_surrogate(code) ? kReplacement : code;
}

char32_t take_code_point(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!is_surrogate(first)) return first;
    if (first >= kLowSurrogates || text.empty()) return kReplacement;

    const char32_t second = text.front();
    // The second unit is not consumed, as it may start a character of its own.
    if (second < kLowSurrogates || second >= kSurrogatesEnd) return kReplacement;
    text.remove_prefix(1);
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return kFirstPairedCode + ((first - kHighSurrogates) << 10) + (second - kLowSurrogates);
}

void append_code_point(std::string& text, char32_t code) {
    int trailing = 3;
    while (code < kFirstCodeOfLength[trailing]) --trailing;
    // The cast below keeps the low byte, so 1, 2 and 3 trailing bytes give the markers C0, E0 and
    // F0.
    const unsigned marker = trailing == 0 ? 0 : 0xFF80u >> trailing;
    text += static_cast<char>(marker | code >> 6 * trailing);
    while (trailing-- > 0) text += static_cast<char>(0x80 | (code >> 6 * trailing & 0x3F));
}

void append_code_point(std::u16string& text, char32_t code) {
    if (code < kFirstPairedCode) {
        text += static_cast<char16_t>(code);
        return;
    }
    text += static_cast<char16_t>(kHighSurrogates + ((code - kFirstPairedCode) >> 10));
    // The 0x10000 need not be subtracted here, since its low ten bits are zero.
    text += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string converted;
    while (!text.empty()) append_code_point(converted, take_code_point(text));
    return converted;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string converted;
    while (!text.empty()) append_code_point(converted, take_code_point(text));
    return converted;
}

}  // namespace vemrak::platform
