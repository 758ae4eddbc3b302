#include "readers/matrix/qr_data.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/text_encoding.h"
#include "readers/matrix/double_byte.h"

namespace vemrak {
namespace {

constexpr int kCharacterLimit = 4086;  // a text of this many characters fails the symbol
constexpr size_t kMaxDumpedCodewords = 2047;
constexpr int kByteModeShiftJisOnly = 6;
constexpr int kByteModeHexDump = 10;
constexpr int kEciShiftJis = 20;
constexpr int kEciBig5 = 28;
constexpr int kEciGb2312 = 29;
constexpr int kEciGbk = 31;
constexpr int kEciGb18030 = 32;  // whose two-byte codes are those of GBK
constexpr std::string_view kAlphanumericCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

enum Mode { kNumeric = 1, kAlphanumeric = 2, kStructuredAppend = 3, kByte = 4, kFnc1First = 5, kEci = 7, kKanji = 8 };

// Widths of a segment's character count, for versions 1 to 9, 10 to 26 and 27 to 40.
using CountWidths = std::array<int, 3>;
constexpr CountWidths kNumericCount = {10, 12, 14};
constexpr CountWidths kAlphanumericCount = {9, 11, 13};
constexpr CountWidths kByteCount = {8, 16, 16};
constexpr CountWidths kKanjiCount = {8, 10, 12};

// What byte segments are taken to be written in.
enum class Interpretation { kLatin1, kShiftJis, kUtf8, kBig5, kGbk };

// One reading of the data under one interpretation.
struct SegmentReader {
    std::span<const uint8_t> data;
    int version = 1;
    QrTextOptions options;
    Interpretation interpretation = Interpretation::kLatin1;

    size_t position = 0;  // in bits
    int eci = 0;
    bool confirmed = false;  // a byte segment spoke for the double-byte interpretation
    int characters = 0;
    QrMessage message;
};

// The next `count` bits, most significant first; -1 when the data ends before them.
int _vk_qr_read_bits(SegmentReader& reader, int count) {
    const size_t end = reader.position + count;
    if (end > reader.data.size() * 8) return -1;
    int bits = 0;
    for (; reader.position < end; ++reader.position) {
        bits = bits << 1 | (reader.data[reader.position / 8] >> (7 - reader.position % 8) & 1);
    }
    return bits;
}

int read_count(SegmentReader& reader, const CountWidths& widths) {
    return _vk_qr_read_bits(reader, widths[reader.version <= 9 ? 0 : reader.version <= 26 ? 1 : 2]);
}

// False for kNoCharacter, and once the text is too long.
bool append_character(SegmentReader& reader, int codePoint) {
    if (codePoint == kNoCharacter) return false;
    _vk_append_utf8(reader.message.text, codePoint);
    return ++reader.characters < kCharacterLimit;
}

// Numeric and alphanumeric segments pack a group of characters as the digits of one number. `groupBits` gives the
// width of that number for one character, two characters and so on; only the last group may be short.
bool decode_groups(SegmentReader& reader, const CountWidths& countWidths, int radix, std::span<const int> groupBits) {
    int remaining = read_count(reader, countWidths);
    while (remaining > 0) {
        const int length = std::min(remaining, static_cast<int>(groupBits.size()));
        int weight = 1;
        for (int i = 1; i < length; ++i) weight *= radix;

        const int group = _vk_qr_read_bits(reader, groupBits[length - 1]);
        if (group < 0 || group >= weight * radix) return false;
        for (; weight > 0; weight /= radix) {
            if (!append_character(reader, kAlphanumericCharacters[group / weight % radix])) return false;
        }
        remaining -= length;
    }
    return remaining == 0;
}

bool _vk_qr_decode_numeric(SegmentReader& reader) {
    return decode_groups(reader, kNumericCount, 10, std::array{4, 7, 10});
}

bool _vk_qr_decode_alnum(SegmentReader& reader) {
    return decode_groups(reader, kAlphanumericCount, 45, std::array{6, 11});
}

bool _vk_qr_decode_kanji(SegmentReader& reader) {
    const int count = read_count(reader, kKanjiCount);
    for (int i = 0; i < count; ++i) {
        const int value = _vk_qr_read_bits(reader, 13);
        if (value < 0) return false;
        const int offset = value / 0xC0 * 0x100 + value % 0xC0;
        const int code = offset + (offset < 0x1F00 ? 0x8140 : 0xC140);
        const bool appended = reader.options.kanjiToUtf8
                                  ? append_character(reader, _vk_sjis_to_unicode(code))
                                  : append_character(reader, code >> 8) && append_character(reader, code & 0xFF);
        if (!appended) return false;
    }
    return count >= 0;
}

// The designator takes one, two or three bytes, as its first two bits say.
bool _vk_qr_decode_eci(SegmentReader& reader) {
    const int first = _vk_qr_read_bits(reader, 8);
    if (first < 0x80) {
        reader.eci = first;
        return first >= 0;
    }
    const int moreBits = first < 0xC0 ? 8 : 16;
    const int rest = _vk_qr_read_bits(reader, moreBits);
    reader.eci = (first & 0x3F) << moreBits | rest;
    return rest >= 0;
}

bool decode_sequence_header(SegmentReader& reader) {
    const int header = _vk_qr_read_bits(reader, 16);
    reader.message.sequence = {.index = header >> 12, .total = (header >> 8 & 0xF) + 1, .parity = header & 0xFF};
    return header >= 0;
}

// Unless the symbol or the user says that the bytes are Shift_JIS, only the lead bytes that are control characters in
// Latin-1, and that begin no UTF-8 sequence, count as such.
bool _vk_qr_try_kanji_bytes(SegmentReader& reader, std::span<const uint8_t> bytes) {
    const bool forced = reader.eci == kEciShiftJis || reader.options.byteMode == kByteModeShiftJisOnly;
    reader.confirmed |= forced;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int code = bytes[i];
        const bool isLead = (code >= 0x81 && code <= 0x9F) || (forced && code >= 0xE0);
        if (isLead && i + 1 < bytes.size()) {
            code = code << 8 | bytes[++i];
            reader.confirmed = true;
        } else if (code >= 0x80 && !forced) {
            return false;
        }
        if (!append_character(reader, _vk_sjis_to_unicode(code))) return false;
    }
    return true;
}

bool try_double_bytes(SegmentReader& reader, std::span<const uint8_t> bytes, int (*pair_to_unicode)(int)) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        int codePoint = bytes[i];
        if (codePoint >= 0x80) {
            if (++i == bytes.size()) return false;
            codePoint = pair_to_unicode(codePoint << 8 | bytes[i]);
            reader.confirmed = true;
        }
        if (!append_character(reader, codePoint)) return false;
    }
    return true;
}

bool try_utf8_bytes(SegmentReader& reader, std::span<const uint8_t> bytes) {
    const std::string text(bytes.begin(), bytes.end());
    if (!reader.options.autoUtf8 || !_vk_is_valid_utf8(text)) return false;
    reader.confirmed = true;
    for (const uint8_t byte : bytes) {
        if (byte >= 0x80) {
            reader.message.text += static_cast<char>(byte);
        } else if (!append_character(reader, byte)) {
            return false;
        }
    }
    return true;
}

// A symbol that names the double-byte set of its bytes is read in that set, whatever the order of trials; only the
// last resort, Latin-1, still takes the bytes one by one.
Interpretation interpretation_of_bytes(const SegmentReader& reader) {
    if (reader.interpretation == Interpretation::kLatin1) return reader.interpretation;
    switch (reader.eci) {
        case kEciBig5:
            return Interpretation::kBig5;
        case kEciGb2312:
        case kEciGbk:
        case kEciGb18030:
            return Interpretation::kGbk;
        default:
            return reader.interpretation;
    }
}

bool _vk_qr_decode_bytes(SegmentReader& reader) {
    const int count = read_count(reader, kByteCount);
    if (count < 0) return false;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        const int byte = _vk_qr_read_bits(reader, 8);
        if (byte < 0) return false;
        bytes.push_back(static_cast<uint8_t>(byte));
    }

    switch (interpretation_of_bytes(reader)) {
        case Interpretation::kShiftJis:
            return _vk_qr_try_kanji_bytes(reader, bytes);
        case Interpretation::kUtf8:
            return try_utf8_bytes(reader, bytes);
        case Interpretation::kBig5:
            return try_double_bytes(reader, bytes, big5_to_unicode);
        case Interpretation::kGbk:
            return try_double_bytes(reader, bytes, gbk_to_unicode);
        default:
            return std::ranges::all_of(bytes, [&](uint8_t byte) { return append_character(reader, byte); });
    }
}

// False when the data is malformed, or a byte segment does not fit the interpretation.
bool _vk_qr_decode_segments(SegmentReader& reader) {
    for (bool sound = true; sound;) {
        switch (_vk_qr_read_bits(reader, 4)) {
            case kNumeric:
                sound = _vk_qr_decode_numeric(reader);
                break;
            case kAlphanumeric:
                sound = _vk_qr_decode_alnum(reader);
                break;
            case kByte:
                sound = _vk_qr_decode_bytes(reader);
                break;
            case kKanji:
                sound = _vk_qr_decode_kanji(reader);
                break;
            case kEci:
                sound = _vk_qr_decode_eci(reader);
                break;
            case kStructuredAppend:
                sound = decode_sequence_header(reader);
                break;
            case kFnc1First:
                break;
            default:  // the terminator, the end of the data, or a mode that is not supported
                return true;
        }
    }
    return false;
}

// Latin-1 comes last in every order: any bytes fit it.
std::vector<Interpretation> interpretation_order(int byteMode) {
    using enum Interpretation;
    switch (byteMode) {
        case 1:
            return {kShiftJis, kUtf8, kGbk, kBig5, kLatin1};
        case 2:
            return {kShiftJis, kUtf8, kLatin1};
        case 3:
            return {kBig5, kUtf8, kLatin1};
        case 4:
            return {kGbk, kUtf8, kLatin1};
        case 5:
            return {kShiftJis, kUtf8, kBig5, kGbk, kLatin1};
        case kByteModeShiftJisOnly:
            return {kShiftJis, kLatin1};
        case 7:
            return {kBig5, kLatin1};
        case 8:
            return {kGbk, kLatin1};
        default:
            return {kUtf8, kLatin1};
    }
}

std::optional<QrMessage> dump_as_hex(std::span<const uint8_t> data) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    if (data.size() > kMaxDumpedCodewords) return std::nullopt;
    QrMessage message;
    for (const uint8_t codeword : data) message.text += {kHexDigits[codeword >> 4], kHexDigits[codeword & 0xF]};
    return message;
}

}  // namespace

std::optional<QrMessage> qr_decode_data(std::span<const uint8_t> data, QrModel model, int version,
                                        const QrTextOptions& options) {
    if (options.byteMode == kByteModeHexDump) return dump_as_hex(data);

    for (const Interpretation interpretation : interpretation_order(options.byteMode)) {
        SegmentReader reader{.data = data, .version = version, .options = options, .interpretation = interpretation};
        if (model == QrModel::k1) reader.position = 4;  // its first codeword has only four bits
        if (!_vk_qr_decode_segments(reader)) continue;
        if (!reader.confirmed && interpretation != Interpretation::kLatin1) continue;
        if (reader.message.text.size() >= kValueBufferSize) return std::nullopt;
        return std::move(reader.message);
    }
    return std::nullopt;
}

}  // namespace vemrak
