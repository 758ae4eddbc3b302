/*
 * Converts UTF-8 values to single bytes, quoted-printable or character references, checks UTF-8,
 * and builds it from code points. The conversions share one loop, convert, which pairs a function
 * that takes a unit off the text with one that spells it; an empty spelling drops the unit. The
 * decoder is laxer than the validity check: it never tests continuation bytes, and a cut-off
 * sequence at the end just stops the conversion, keeping what came before.
 */
#include "engine/text_encoding.h"

#include <algorithm>
#include <cstdio>

#include "engine/state.h"

namespace vemrak {
namespace {

enum Encoding : int16_t { kSingleBytes = 0, kQuotedPrintable = 1, kCharacterReferences = 2 };

constexpr size_t kLongestText = kValueBufferSize - 1;
// Up to this size any spelling of 5 bytes or fewer still fits, as 8186 + 5 = 8191; convert tests
// the longer ones itself.
constexpr size_t kConversionLimit = kValueBufferSize - 6;

// Takes one sequence off `text`; its lead byte alone decides the length. Returns -1 when the text ends first.
int32_t _vk_utf8_next(std::string_view& text) {
    if (text.empty()) return -1;
    const auto lead = static_cast<uint8_t>(text[0]);
    // A stray continuation byte, 0x80 to 0xBF, counts as one unit with its own value.
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size()) return -1;
    // The shift leaves the payload bits of the lead, 0x0F for three bytes: E2 82 AC gives 2, then
    // 0x82, then 0x20AC.
    int32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (text[i] & 0x3F);
    text.remove_prefix(length);
    return codePoint;
}

int32_t next_byte(std::string_view& text) {
    if (text.empty()) return -1;
    const auto byte = static_cast<uint8_t>(text[0]);
    text.remove_prefix(1);
    return byte;
}

// Spells out each unit that `next` takes off the text, until the output is full.
std::string convert(std::string_view text, int32_t (*next)(std::string_view&), std::string (*spell)(int32_t)) {
    std::string output;
    for (int32_t unit; output.size() <= kConversionLimit && (unit = next(text)) >= 0;) {
        const std::string spelling = spell(unit);
        // A spelling goes in whole or not at all, so no escape is cut in half: at 8186 bytes
        // "&#38;" still fits, while "&#8364;" ends the loop.
        if (output.size() + spelling.size() > kLongestText) break;
        output += spelling;
    }
    return output;
}

bool is_plain(int32_t c) {
    return c == '\n' || (c >= 0x20 && c <= 0x7E);
}

std::string as_byte(int32_t c) {
    return c <= 0xFF ? std::string(1, static_cast<char>(c)) : std::string();
}

std::string as_nonzero_byte(int32_t c) {
    return c != 0 ? as_byte(c) : std::string();
}

std::string as_quoted_printable(int32_t c) {
    // Above 255 as_byte returns nothing, which drops the character. '=' opens an escape, so it has
    // to be escaped itself, as "=3D".
    if (c > 0xFF || (is_plain(c) && c != '=')) return as_byte(c);
    char escape[4];
    std::snprintf(escape, sizeof escape, "=%.2X", static_cast<uint8_t>(c));
    return escape;
}

std::string as_reference(int32_t c) {
    return is_plain(c) && c != '&' ? as_byte(c) : "&#" + std::to_string(c) + ";";
}

// The Unicode Standard, table 3-7: well-formed UTF-8 byte sequences.
struct SequenceForm {
    uint8_t firstLead, lastLead, firstSecond, lastSecond, length;
};

// The narrowed second bytes rule out overlong forms (after E0 and F0), surrogates (after ED) and
// code points above 0x10FFFF (after F4). C0 is in no row, so C0 80 is refused while a bare 0
// passes.
constexpr SequenceForm kSequenceForms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// The length of the character that `text` begins with; 0 when plain text would not hold it.
size_t plain_character_length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    if (is_plain(byte(0)) || byte(0) == '\t' || byte(0) == '\r' || byte(0) == 0) return 1;
    for (const SequenceForm& form : kSequenceForms) {
        if (byte(0) < form.firstLead || byte(0) > form.lastLead) continue;
        // The size test comes first because it guards the reads of the later bytes.
        if (text.size() < form.length || byte(1) < form.firstSecond || byte(1) > form.lastSecond) return 0;
        for (size_t i = 2; i < form.length; ++i) {
            if ((byte(i) & 0xC0) != 0x80) return 0;
        }
        return form.length;
    }
    return 0;
}

}  // namespace

std::string _vk_encode_value(const BarcodeState& state, std::string_view value) {
    switch (state.settings->Encoding) {
        case kSingleBytes:
            return convert(value, _vk_utf8_next, as_nonzero_byte);
        case kQuotedPrintable:
            // Taken byte by byte, C3 A9 becomes "=C3=A9"; taken as one code point it becomes
            // "=E9".
            return convert(value, state.settings->QuotedPrintableCharSet ? next_byte : _vk_utf8_next,
                           as_quoted_printable);
        case kCharacterReferences:
            return convert(value, _vk_utf8_next, as_reference);
        default:
            // Any other setting passes the value through, without the length limit of convert.
            return std::string(value);
    }
}

bool _vk_is_valid_utf8(std::string_view text) {
    if (text.empty() || text[0] == 0) return false;
    while (!text.empty()) {
        const size_t length = plain_character_length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string _vk_utf8_to_latin1(std::string_view text) {
    return convert(text, _vk_utf8_next, as_byte);
}

void _vk_latin1_to_utf8(std::string& target, std::string_view source) {
    // The cast keeps bytes from 0x80 up positive where char is signed; as negative numbers they
    // would be dropped.
    for (const char byte : source) _vk_append_utf8(target, static_cast<uint8_t>(byte));
}

void _vk_append_utf8(std::string& target, int32_t codePoint) {
    if (codePoint < 0 || codePoint > 0x1FFFFF) return;
    // Zero is left to the code below, which writes it as C0 80.
    if (codePoint > 0 && codePoint < 0x80) {
        target += static_cast<char>(codePoint);
        return;
    }
    const int trailing = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    // The shifted constant supplies the length marker in its low byte: with two trailing bytes it
    // is E0, so 0x20AC starts with E0 | 2 = E2.
    target += static_cast<char>(0xFF80 >> trailing | codePoint >> (6 * trailing));
    for (int i = trailing - 1; i >= 0; --i) target += static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F));
}

}  // namespace vemrak
