#include "readers/pdf417/data_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text_encoding.h"
#include "readers/linear/decimal_string.h"

namespace vemrak {
namespace {

// The codewords not yet decoded. Each decoder takes its own from the front.
using Codewords = std::span<const int>;

enum ModeCodeword : int {
    kTextLatch = 900,
    kByteLatch = 901,
    kNumericLatch = 902,
    kByteShift = 913,
    kReaderInitialisation = 921,
    kMacroTerminator = 922,
    kMacroField = 923,
    kWholeGroupsByteLatch = 924,
    kUserEci = 925,
    kGeneralEci = 926,
    kCharacterSetEci = 927,
    kMacroBlock = 928,
};

// Data codewords are digits to this base; the values above it are the mode codewords.
constexpr int kBase = 900;

constexpr size_t kByteGroupCodewords = 5, kByteGroupBytes = 6;
constexpr size_t kNumericGroupCodewords = 15;
constexpr size_t kLongestMacroValue = kValueBufferSize - 3;

enum ChannelMode : int { kExtendedChannel = 1, kBasicChannel = 2, kOriginalProtocol = 3 };

Codewords take(Codewords& codewords, size_t count) {
    const Codewords taken = codewords.first(std::min(count, codewords.size()));
    codewords = codewords.subspan(taken.size());
    return taken;
}

// Stops before the next mode codeword.
Codewords take_data(Codewords& codewords, size_t limit = SIZE_MAX) {
    size_t count = 0;
    while (count < std::min(limit, codewords.size()) && codewords[count] < kBase) ++count;
    return take(codewords, count);
}

std::string to_decimal(Codewords digits, uint32_t base) {
    std::string number;
    for (const int digit : digits) number = decstr_add(decstr_multiply(number, base), std::to_string(digit));
    return number;
}

// The lowest `count` digits of a decimal number in another base, the most significant first.
std::vector<int> to_digits(std::string number, uint32_t base, size_t count) {
    std::vector<int> digits(count);
    while (count > 0) digits[--count] = static_cast<int>(decstr_divide(number, base, number));
    return digits;
}

void append_bytes(std::string& text, Codewords bytes) {
    for (const int byte : bytes) _vk_append_utf8(text, byte);
}

enum SubMode : char { kAlpha, kLower, kMixed, kPunctuation };

// ISO/IEC 15438, text compaction. The codes 0 to 3 latch to the sub-mode of that number; the next two are shifts.
constexpr char kShiftToAlpha = 4, kShiftToPunctuation = 5;
constexpr char kTextValues[4][31] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ \1\2\5",
    "abcdefghijklmnopqrstuvwxyz \4\2\5",
    "0123456789&\r\t,:#-.$/+%*=^\3 \1\0\5",
    ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'\0",
};

// A shift that is left over at the end is padding.
void pdf417_text_compaction(Codewords data, std::string& text, SubMode& subMode) {
    SubMode next = subMode;
    for (const int codeword : data) {
        for (const int value : {codeword / 30, codeword % 30}) {
            const char code = kTextValues[next][value];
            if (code == kShiftToAlpha || code == kShiftToPunctuation) {
                next = code == kShiftToAlpha ? kAlpha : kPunctuation;
            } else if (code <= kPunctuation) {
                next = subMode = static_cast<SubMode>(code);
            } else {
                text += code;
                next = subMode;
            }
        }
    }
}

// Five codewords hold six bytes. After latch 901 the last one to five codewords are single bytes.
void pdf417_byte_compaction(Codewords data, std::string& text, int mode) {
    while (data.size() >= kByteGroupCodewords + (mode == kByteLatch ? 1 : 0)) {
        append_bytes(text, to_digits(to_decimal(take(data, kByteGroupCodewords), kBase), 256, kByteGroupBytes));
    }
    append_bytes(text, data);
}

// The encoder puts a 1 before each group of digits, to keep its leading zeros.
void pdf417_numeric_compaction(Codewords data, std::string& text) {
    while (!data.empty()) {
        const std::string number = to_decimal(take(data, kNumericGroupCodewords), kBase);
        if (const size_t one = number.find('1'); one != std::string::npos) text.append(number, one + 1);
    }
}

// Decodes up to the end or to a Macro PDF417 block, and leaves the codewords of that block in `codewords`.
std::string decode_message(Codewords& codewords) {
    std::string text;
    int mode = kTextLatch;
    SubMode subMode = kAlpha;
    for (;;) {
        const Codewords data = take_data(codewords);
        if (mode == kTextLatch) pdf417_text_compaction(data, text, subMode);
        if (mode == kByteLatch || mode == kWholeGroupsByteLatch) pdf417_byte_compaction(data, text, mode);
        if (mode == kNumericLatch) pdf417_numeric_compaction(data, text);
        if (codewords.empty()) return text;

        switch (const int codeword = take(codewords, 1)[0]) {
            case kMacroBlock:
                return text;
            case kByteShift:
                append_bytes(text, take_data(codewords, 1));
                break;
            case kUserEci:
            case kCharacterSetEci:
            case kGeneralEci:
                take_data(codewords, codeword == kGeneralEci ? 2 : 1);
                break;
            case kReaderInitialisation:
                break;
            default:  // the data of a mode that is not supported is skipped
                mode = codeword;
                subMode = kAlpha;
        }
    }
}

// Seven codewords hold 69 bits, and each codeword fewer ten bits less.
std::string decode_composite_bits(Codewords codewords) {
    constexpr size_t kGroupCodewords = 7;
    constexpr uint32_t kCompositeBase = 928;
    std::vector<int> bytes;
    size_t bitCount = 0;
    while (!codewords.empty()) {
        const Codewords group = take(codewords, kGroupCodewords);
        for (const int bit : to_digits(to_decimal(group, kCompositeBase), 2, 10 * group.size() - 1)) {
            if (bitCount % 8 == 0) bytes.push_back(0);
            bytes.back() |= bit << (7 - bitCount++ % 8);
        }
    }
    std::string text;
    append_bytes(text, bytes);
    return text;
}

std::string escaped(std::string_view text, const Pdf417DataOptions& options) {
    std::string result;
    for (const char character : text) result.append(character == '\\' && options.escapeBackslash ? 2 : 1, character);
    return result;
}

// The optional fields of a Macro PDF417 block are text or numbers, by their designator.
std::string decode_macro_field(Codewords& codewords, int designator) {
    enum { kFileName, kSegmentCount, kTimeStamp, kSender, kAddressee, kFileSize, kChecksum };
    std::string text;
    SubMode subMode = kAlpha;
    switch (designator) {
        case kFileName:
        case kSender:
        case kAddressee:
            pdf417_text_compaction(take_data(codewords), text, subMode);
            break;
        case kSegmentCount:
        case kChecksum:
            pdf417_numeric_compaction(take_data(codewords, 4), text);
            break;
        case kTimeStamp:
            pdf417_numeric_compaction(take_data(codewords, 6), text);
            break;
        case kFileSize:
            pdf417_numeric_compaction(take_data(codewords, kNumericGroupCodewords), text);
            break;
    }
    return text;
}

// The control block in the form in which the extended channel transmits it.
std::string pdf417_macro_block(Codewords codewords, const Pdf417DataOptions& options) {
    std::string text = "\\MI";
    pdf417_numeric_compaction(take_data(codewords, 2), text);

    text += "\\MF";
    for (const int codeword : take_data(codewords)) text.append(std::to_string(1000 + codeword), 1);

    while (codewords.size() >= 2 && codewords[0] == kMacroField) {
        const int designator = take(codewords, 2)[1];
        text += "\\MO" + std::to_string(designator);
        text += escaped(decode_macro_field(codewords, designator), options);
    }
    if (!codewords.empty() && codewords[0] == kMacroTerminator) text += "\\MZ";
    return text + "\\MY";
}

// Puts the symbology identifier of the channel before the message.
std::string transmit(const std::string& message, Codewords macroBlock, const Pdf417DataOptions& options) {
    switch (options.channelMode) {
        case kExtendedChannel: {
            const std::string data = escaped(message, options);
            if (macroBlock.empty()) return "]L1" + data;
            const std::string whole = "]L1" + pdf417_macro_block(macroBlock, options) + data;
            return whole.size() <= kLongestMacroValue ? whole : "]L1" + data;
        }
        case kBasicChannel:
            return "]L2" + message;
        case kOriginalProtocol:
            return "]L0" + message;
        default:
            return message;
    }
}

}  // namespace

std::string pdf417_decode_data(std::span<const int> codewords, const Pdf417DataOptions& options) {
    if (options.layout == Pdf417Layout::kPdf417 && !codewords.empty()) {
        const int length = codewords[0];
        codewords = take(codewords, length);
        take(codewords, 1);
    }
    if (codewords.empty()) return {};

    const std::string message = options.layout == Pdf417Layout::kCompositeA
                                    ? decode_composite_bits(take(codewords, codewords.size()))
                                    : decode_message(codewords);
    return transmit(message, codewords, options).substr(0, kValueBufferSize - 1);
}

}  // namespace vemrak
