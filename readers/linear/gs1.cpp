/*
 * Turns the bits of a DataBar Expanded symbol or of a composite component into a GS1 element
 * string. The two entry points at the end work on a Gs1Data whose leading bits choose a method;
 * the method appends its fixed fields to `text` and may hand the bits that follow to the
 * general-purpose field. That field is a state machine: a Field moves through the bits and changes
 * mode at latch codes. `text` grows in output order, and `readPastEnd` stays set once a read has
 * gone too far, so it is checked at the end and not after each read.
 */
#include "readers/linear/gs1.h"

#include <algorithm>

#include "engine/text_encoding.h"
#include "readers/linear/check_digit.h"

namespace vemrak {
namespace {

// Counts the whole of `text`, with the AIs and compressed fields that come before the
// general-purpose field.
constexpr size_t kMaxElementStringLength = 98;

// A code may reach one character past the data, where the padding is cut short; those bits are 0.
int gs1_read_bits(Gs1Data& data, int start, int count) {
    // With a `bitCount` of 48, a read up to bit 60 passes and one up to bit 61 sets the flag. The
    // general-purpose field cannot set it: its codes start inside the data and have at most 8
    // bits.
    if (start + count > data.bitCount + kGs1CharacterBits) data.readPastEnd = true;
    int value = 0;
    for (int bit = start; bit < start + count; ++bit) {
        const int character = bit < data.bitCount ? data.characters[bit / kGs1CharacterBits] : 0;
        value = value << 1 | (character >> (kGs1CharacterBits - 1 - bit % kGs1CharacterBits) & 1);
    }
    return value;
}

// A number with more digits comes back whole: padded(7, 3) is 007, but padded(1023, 3) is 1023.
// gs1_gtin_check_digit relies on this.
std::string padded(int value, size_t digits) {
    const std::string number = std::to_string(value);
    return std::string(digits - std::min(digits, number.size()), '0') + number;
}

// ---- The general-purpose field

enum class Mode { kNumeric, kAlphanumeric, kIso646 };

struct Field {
    int bit = 0;
    Mode mode = Mode::kNumeric;
};

// Codes of `bits` bits from `first` on stand for `characters`.
struct CodeRange {
    int bits;
    int first;
    std::string_view characters;
};

// No text code is the beginning of another. As 5 bits, 0 to 3 begin with the numeric latch, 4 is
// the other latch, 5 to 14 are digits and 15 is FNC1; the longer codes start with a 1. A changed
// range must keep to this.
constexpr CodeRange kDigitCodes = {.bits = 5, .first = 5, .characters = "0123456789"};
constexpr CodeRange kAlphanumericCodes = {.bits = 6, .first = 32, .characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./"};
constexpr CodeRange kLetterCodes = {
    .bits = 7, .first = 64, .characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"};
// The first 7 bits of these codes are 116 or more, just beyond the last letter's 115, so trying
// the letters first takes none of them.
constexpr CodeRange kPunctuationCodes = {.bits = 8, .first = 232, .characters = "!\"%&'()*+,-./:;<=>?_ "};

struct Latch {
    int bits;
    int code;
};

constexpr Latch kLeaveNumeric = {.bits = 4, .code = 0b0000};
constexpr Latch kToNumeric = {.bits = 3, .code = 0b000};
constexpr Latch kToOtherTextMode = {.bits = 5, .code = 0b00100};
constexpr Latch kTextFnc1 = {.bits = 5, .code = 0b01111};

// Numeric mode holds two digits of base 11 in 7 bits, or a last one in 4.
constexpr int kPairBits = 7;
// Keeps the four zeros of kLeaveNumeric free, as the lowest pair becomes 0001000. The digits 4 and
// 7 are stored as 8 + 4 * 11 + 7 = 59.
constexpr int kPairOffset = 8;
constexpr int kPairBase = 11;
constexpr int kLastDigitBits = 4;
constexpr int kNumericFnc1 = 10;

// Moves the field on a match alone, so that callers can try several codes in turn at the same bit.
bool take_latch(Gs1Data& data, Field& field, Latch latch, Mode next) {
    if (gs1_read_bits(data, field.bit, latch.bits) != latch.code) return false;
    field = {.bit = field.bit + latch.bits, .mode = next};
    return true;
}

bool take_character(Gs1Data& data, Field& field, const CodeRange& range) {
    const int offset = gs1_read_bits(data, field.bit, range.bits) - range.first;
    if (offset < 0 || offset >= std::ssize(range.characters)) return false;
    data.text += range.characters[offset];
    field.bit += range.bits;
    return true;
}

void append_numeric(Gs1Data& data, int digit) {
    // FNC1 adds nothing, nor do the values 11 to 14 that a last code of 4 bits can give.
    if (digit < kNumericFnc1) data.text += static_cast<char>('0' + digit);
}

// Like take_text_code, returns false where the field ends.
bool take_numeric_code(Gs1Data& data, Field& field) {
    // Has to come before the pair: a 7-bit value below 8 would turn negative when the offset is
    // taken off.
    if (take_latch(data, field, kLeaveNumeric, Mode::kAlphanumeric)) return true;
    const int remaining = data.bitCount - field.bit;
    if (remaining < kPairBits) {
        // A last digit is stored plus one, as 0 is the latch: 1000 gives 7.
        if (remaining >= kLastDigitBits) append_numeric(data, gs1_read_bits(data, field.bit, kLastDigitBits) - 1);
        return false;
    }
    const int pair = gs1_read_bits(data, field.bit, kPairBits) - kPairOffset;
    append_numeric(data, pair / kPairBase);
    append_numeric(data, pair % kPairBase);
    field.bit += kPairBits;
    return true;
}

bool take_text_code(Gs1Data& data, Field& field) {
    const bool alphanumeric = field.mode == Mode::kAlphanumeric;
    // One latch toggles between the two text modes, so padding made of repeated 00100 adds no
    // text.
    if (take_latch(data, field, kToNumeric, Mode::kNumeric) || take_latch(data, field, kTextFnc1, Mode::kNumeric) ||
        take_latch(data, field, kToOtherTextMode, alphanumeric ? Mode::kIso646 : Mode::kAlphanumeric) ||
        take_character(data, field, kDigitCodes)) {
        return true;
    }
    if (alphanumeric) return take_character(data, field, kAlphanumericCodes);
    return take_character(data, field, kLetterCodes) || take_character(data, field, kPunctuationCodes);
}

// Starts in numeric mode. An unassigned code ends the field just as the end of the data does, and
// keeps the text so far; false means that the text is too long.
bool gs1_decode_general_purpose(Gs1Data& data, int startBit) {
    Field field{.bit = startBit};
    while (field.bit < data.bitCount) {
        if (data.text.size() >= kMaxElementStringLength) return false;
        if (!(field.mode == Mode::kNumeric ? take_numeric_code(data, field) : take_text_code(data, field))) break;
    }
    // The last pair can take the text from 97 characters to 99, after the check in the loop.
    return data.text.size() <= kMaxElementStringLength;
}

// ---- The compressed fields

constexpr int kGtinGroups = 4;
constexpr int kGtinGroupBits = 10;
constexpr int kVariableMeasureIndicator = 9;
constexpr int kDateBits = 16;
// One more than the greatest date, 99 * 384 + 11 * 32 + 31 = 38399.
constexpr int kNoDate = 38400;

// Begins the text with AI 01 and a GTIN, which is stored without its check digit.
bool gs1_gtin_check_digit(Gs1Data& data, int indicator, int startBit) {
    constexpr size_t kDigits = 13;
    std::string gtin = std::to_string(indicator);
    for (int group = 0; group < kGtinGroups; ++group) {
        gtin += padded(gs1_read_bits(data, startBit + group * kGtinGroupBits, kGtinGroupBits), 3);
    }
    // Assigns where the other fields append, so the GTIN has to be decoded before them.
    data.text = "01" + gtin + mod10_check_digit(gtin);
    // An indicator above 9 or a group above 999 has a digit too many, and shows here as a wrong
    // length.
    return gtin.size() == kDigits;
}

// A date is year * 384 + (month - 1) * 32 + day: 9775 is 25 * 384 + 5 * 32 + 15, which gives
// 250615.
void append_date(Gs1Data& data, int dateAi, int date) {
    constexpr int kMonth = 32;
    constexpr int kYear = 12 * kMonth;
    data.text += padded(dateAi, 2) + padded(date / kYear, 2) + padded(date % kYear / kMonth + 1, 2);
    data.text += padded(date % kMonth, 2);
}

// The weight's leading digit is the place of its decimal point, the last digit of the AI.
void gs1_decode_weight_date(Gs1Data& data, int weightAi, int dateAi) {
    // The inserted 0 fills the weight up to six digits behind the AI: 310 and 201750 give 3102 and
    // 001750.
    data.text += padded(weightAi, 3) + padded(gs1_read_bits(data, 48, 20), 6).insert(1, "0");
    const int date = gs1_read_bits(data, 68, kDateBits);
    if (date != kNoDate) append_date(data, dateAi, date);
}

// Methods 0100 and 0101.
bool decode_short_weight(Gs1Data& data) {
    constexpr int kThreeDecimals = 10000;  // added to a weight in pounds that has them
    if (!gs1_gtin_check_digit(data, kVariableMeasureIndicator, 5)) return false;
    const int weight = gs1_read_bits(data, 45, 15);
    if (gs1_read_bits(data, 4, 1) == 0) {
        data.text += "3103" + padded(weight, 6);
    } else if (weight < kThreeDecimals) {
        // In pounds, 9999 becomes 3202009999, and 12345 becomes 3203002345.
        data.text += "3202" + padded(weight, 6);
    } else {
        data.text += "3203" + padded(weight - kThreeDecimals, 6);
    }
    return true;
}

// Methods 01100 and, with a currency, 01101.
bool decode_price(Gs1Data& data) {
    if (!gs1_gtin_check_digit(data, kVariableMeasureIndicator, 8)) return false;
    const bool withCurrency = gs1_read_bits(data, 5, 1) == 1;
    // The two bits are the AI's last digit, the number of decimals. The price itself is in the
    // general-purpose field, after the ten bits of the currency if there is one.
    data.text += (withCurrency ? "393" : "392") + std::to_string(gs1_read_bits(data, 48, 2));
    if (withCurrency) data.text += padded(gs1_read_bits(data, 50, 10), 3);
    return gs1_decode_general_purpose(data, withCurrency ? 60 : 50);
}

// Methods 0111ddw: dd chooses the date AI 11, 13, 15 or 17, and w kilograms or pounds.
bool decode_weight_and_date(Gs1Data& data) {
    if (!gs1_gtin_check_digit(data, kVariableMeasureIndicator, 8)) return false;
    gs1_decode_weight_date(data, gs1_read_bits(data, 7, 1) == 0 ? 310 : 320, 11 + 2 * gs1_read_bits(data, 5, 2));
    return true;
}

// The method codes differ in length, so the order of the tests counts: with 1, 00, 010 and 0110
// ruled out, 0111 is left.
bool decode_by_method(Gs1Data& data) {
    if (gs1_read_bits(data, 1, 1) == 0b1) {
        return gs1_gtin_check_digit(data, gs1_read_bits(data, 4, 4), 8) && gs1_decode_general_purpose(data, 48);
    }
    if (gs1_read_bits(data, 1, 2) == 0b00) return gs1_decode_general_purpose(data, 5);
    if (gs1_read_bits(data, 1, 3) == 0b010) return decode_short_weight(data);
    return gs1_read_bits(data, 1, 4) == 0b0110 ? decode_price(data) : decode_weight_and_date(data);
}

// ---- Composite components

bool begins_with_fnc1(Gs1Data& data, int startBit) {
    Field field{.bit = startBit};
    if (take_latch(data, field, kLeaveNumeric, Mode::kAlphanumeric)) {
        return take_latch(data, field, kTextFnc1, Mode::kNumeric);
    }
    return data.bitCount - startBit >= kPairBits &&
           (gs1_read_bits(data, startBit, kPairBits) - kPairOffset) / kPairBase == kNumericFnc1;
}

// Method 10: a production or expiry date, if any, then a lot number without its AI, or an FNC1 if there is none.
bool decode_date_and_lot(Gs1Data& data) {
    // Stands in the date's two highest bits. A date beginning with them would be at least 49152,
    // beyond the greatest one, so the two cannot be confused.
    constexpr int kWithoutDate = 0b11;
    int bit = 2;
    if (gs1_read_bits(data, bit, 2) == kWithoutDate) {
        bit += 2;
    } else {
        append_date(data, gs1_read_bits(data, bit + kDateBits, 1) == 0 ? 11 : 17, gs1_read_bits(data, bit, kDateBits));
        bit += kDateBits + 1;
    }
    if (!begins_with_fnc1(data, bit)) data.text += "10";
    return gs1_decode_general_purpose(data, bit) && !data.readPastEnd;
}

// Method 11, the compaction of AI 90, is not decoded.
bool decode_composite(Gs1Data& data) {
    if (gs1_read_bits(data, 0, 1) == 0b0) return gs1_decode_general_purpose(data, 1);
    return gs1_read_bits(data, 0, 2) == 0b10 && decode_date_and_lot(data);
}

}  // namespace

// `text` has to come in empty, as method 00 just appends to it. On failure `linkage` is set all
// the same, and `text` may hold a part.
bool gs1_decode_expanded(Gs1Data& data) {
    data.linkage = gs1_read_bits(data, 0, 1) == 1;
    return decode_by_method(data) && !data.readPastEnd;
}

std::optional<std::string> gs1_composite_element_string(std::string_view value) {
    const std::string bytes = _vk_utf8_to_latin1(value);
    // 45 bytes fill the 30 characters; more would be written beyond the array below.
    if (bytes.size() * 8 > kMaxGs1Characters * kGs1CharacterBits) return std::nullopt;

    // The CC-A component of three rows does not fill its last byte. No CC-B component has as many bytes.
    constexpr size_t kComponentABytes = 10;
    constexpr int kComponentABits = 78;
    Gs1Data data{.bitCount = bytes.size() == kComponentABytes ? kComponentABits : static_cast<int>(bytes.size()) * 8};
    for (int bit = 0; bit < data.bitCount; ++bit) {
        const int set = static_cast<uint8_t>(bytes[bit / 8]) >> (7 - bit % 8) & 1;
        // Both sides count from the highest bit: bit 13 moves from byte 1, shift 2, to character
        // 1, shift 10.
        data.characters[bit / kGs1CharacterBits] |= set << (kGs1CharacterBits - 1 - bit % kGs1CharacterBits);
    }
    if (!decode_composite(data)) return std::nullopt;
    return data.text;
}

}  // namespace vemrak
