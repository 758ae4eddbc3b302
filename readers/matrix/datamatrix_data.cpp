/*
 * Turns data codewords into bytes with one Decoder, whose position and output all the functions
 * share. DecodeData reads ASCII codewords itself and hands the rest to decode_function. A latch
 * runs the decoder of its encodation, which consumes codewords until its unlatch, its stated
 * length or a lack of codewords; its return is what brings ASCII back. Malformed values are
 * dropped, and decoding goes on.
 */
#include "readers/matrix/datamatrix_data.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vemrak {
namespace {

enum Codeword {
    kPad = 129,
    kFirstDigitPair = 130,
    kLatchC40 = 230,
    kLatchBase256 = 231,
    kFnc1 = 232,
    kStructuredAppend = 233,
    kUpperShift = 235,
    kMacro05 = 236,
    kMacro06 = 237,
    kLatchX12 = 238,
    kLatchText = 239,
    kLatchEdifact = 240,
    kEci = 241,
    kUnlatch = 254,
};

// Tested between codewords only, and one latch can add many bytes, so DecodeData also cuts the
// result at the end.
constexpr size_t kMaxBytes = 8092;
constexpr char kGroupSeparator = 29;
constexpr int kUpperHalf = 128;

// next() does not look at the end, so its callers check left() first; skip() stops at the end by
// itself.
struct Decoder {
    std::span<const uint8_t> codewords;
    size_t position = 0;
    std::string bytes;
    bool macro = false;

    size_t left() const { return codewords.size() - position; }
    int next() { return codewords[position++]; }
    void skip(size_t count) { position += std::min(count, left()); }
    void put(int byte) { bytes += static_cast<char>(byte); }
};

// C40, Text and X12 pack three values into two codewords. A last single codeword is ASCII, without an unlatch.
template <typename Consumer>
void for_each_packed_value(Decoder& decoder, Consumer consume) {
    while (decoder.left() >= 2) {
        const int first = decoder.next();
        if (first == kUnlatch) return;
        // Codewords 91 and 11 give 91 * 256 + 11 - 1 = 23306, which splits into 14, 22 and 26:
        // "AIM" in C40.
        const int packed = first * 256 + decoder.next() - 1;
        // Two zero codewords give -1, whose remainder would turn into a huge index as a size_t.
        if (packed < 0) continue;
        for (const int value : {packed / 1600, packed / 40 % 40, packed % 40}) consume(static_cast<size_t>(value));
    }
}

// The basic set, whose first three values are the shifts, and the three shift sets.
using CharacterSets = std::array<std::string_view, 4>;

// The length is given because the text starts with a NUL, at which a view made from the pointer
// alone would end.
constexpr std::string_view kControls{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F",
    32};
// The last entry, value 27, is FNC1 and comes out as GS, as it does in ASCII.
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_\x1D";
constexpr CharacterSets kC40Sets = {"123 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", kControls, kPunctuation,
                                    "`abcdefghijklmnopqrstuvwxyz{|}~\x7F"};
constexpr CharacterSets kTextSets = {"123 0123456789abcdefghijklmnopqrstuvwxyz", kControls, kPunctuation,
                                     "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~\x7F"};
constexpr std::string_view kX12Set = "\r*> 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A shift holds for one value, while the upper shift waits until a character is put, even across
// another shift. The values 1, 30, 14 select the punctuation set, set `upper`, and put 'A' + 128 =
// 193. The digits that open the basic sets only fill the places of the shifts and are never put.
void decode_c40_or_text(Decoder& decoder, const CharacterSets& sets) {
    constexpr size_t kShifts = 3;
    constexpr size_t kUpperShiftSet = 2;
    constexpr size_t kUpperShiftValue = 30;
    size_t shift = 0;
    int upper = 0;
    for_each_packed_value(decoder, [&](size_t value) {
        const size_t set = std::exchange(shift, 0);
        if (set == 0 && value < kShifts) {
            shift = value + 1;
        } else if (set == kUpperShiftSet && value == kUpperShiftValue) {
            upper = kUpperHalf;
        } else if (value < sets[set].size()) {
            decoder.put(sets[set][value] + std::exchange(upper, 0));
        }
    });
}

void decode_x12(Decoder& decoder) {
    for_each_packed_value(decoder, [&](size_t value) {
        // The first value of a triple can reach 40, one past the end of the set.
        if (value < kX12Set.size()) decoder.put(kX12Set[value]);
    });
}

// Four values of six bits in three codewords. The rest of the codeword that ends the unlatch is padding.
void decode_edifact(Decoder& decoder) {
    constexpr int kEdifactUnlatch = 31;
    while (decoder.left() >= 3) {
        const auto group = decoder.codewords.subspan(decoder.position, 3);
        const int bits = group[0] << 16 | group[1] << 8 | group[2];
        for (int used = 6; used <= 24; used += 6) {
            const int value = bits >> (24 - used) & 0x3F;
            // The position still stands at the start of the group, so the skip counts from there:
            // an unlatch in the first six bits uses up one codeword, in the second two, and after
            // that all three.
            if (value == kEdifactUnlatch) return decoder.skip((used + 7) / 8);
            decoder.put(value < kEdifactUnlatch ? value + 64 : value);
        }
        decoder.skip(3);
    }
}

// Undoes the 255-state randomising, which counts positions from 1.
size_t next_unrandomised(Decoder& decoder) {
    const size_t codeword = decoder.next();
    // The position has already moved on, so it is the codeword's own, counted from 1. Codeword 45
    // at position 2 gives (45 + 255 - 298 % 255) % 256 = 1. The span must therefore begin at the
    // symbol's first codeword.
    return (codeword + 255 - 149 * decoder.position % 255) % 256;
}

void decode_base256(Decoder& decoder) {
    constexpr size_t kLongestShortLength = 249;
    if (decoder.left() < 2) return decoder.skip(1);
    size_t length = next_unrandomised(decoder);
    if (length == 0) {
        // Length 0 means that the bytes run to the end of the symbol.
        length = decoder.left();
    } else if (length > kLongestShortLength) {
        // The test for two codewords above covers this second read. A 250 followed by 5 makes a
        // length of 255.
        length = (length - kLongestShortLength) * 250 + next_unrandomised(decoder);
    }
    for (; length > 0 && decoder.left() > 0; --length) decoder.put(static_cast<int>(next_unrandomised(decoder)));
}

// The first codeword of a designator tells how many follow.
void skip_eci_designator(Decoder& decoder) {
    if (decoder.left() == 0) return;
    const int first = decoder.next();
    decoder.skip(first < 128 ? 0 : first < 192 ? 1 : 2);
}

void decode_function(Decoder& decoder, int codeword) {
    constexpr size_t kStructuredAppendHeader = 3;
    switch (codeword) {
        case kLatchC40:
            return decode_c40_or_text(decoder, kC40Sets);
        case kLatchText:
            return decode_c40_or_text(decoder, kTextSets);
        case kLatchX12:
            return decode_x12(decoder);
        case kLatchEdifact:
            return decode_edifact(decoder);
        case kLatchBase256:
            return decode_base256(decoder);
        case kFnc1:
            return decoder.put(kGroupSeparator);
        case kStructuredAppend:
            return decoder.skip(kStructuredAppendHeader);
        case kEci:
            return skip_eci_designator(decoder);
        case kUpperShift:
            if (decoder.left() > 0) decoder.put(decoder.next() - 1 + kUpperHalf);
            return;
        case kMacro05:
        case kMacro06:
            // An octal escape takes three digits at most, so the 05 or 06 after \036 stays text.
            decoder.bytes += codeword == kMacro05 ? "[)>\03605\035" : "[)>\03606\035";
            decoder.macro = true;
            return;
        default:  // reader programming, and the codewords without a meaning
            return;
    }
}

}  // namespace

std::string DecodeData(std::span<const uint8_t> codewords) {
    Decoder decoder{.codewords = codewords};
    while (decoder.left() > 0 && decoder.bytes.size() < kMaxBytes) {
        const int codeword = decoder.next();
        if (codeword == kPad) break;
        if (codeword >= kLatchC40) {
            decode_function(decoder, codeword);
        } else if (codeword >= kFirstDigitPair) {
            // Codeword 172 gives 42, put as '4' and '2'; a pair below 10 keeps its leading zero.
            decoder.put('0' + (codeword - kFirstDigitPair) / 10);
            decoder.put('0' + (codeword - kFirstDigitPair) % 10);
        } else if (codeword > 0) {
            decoder.put(codeword - 1);
        }
    }
    // The trailer of a macro has no codewords of its own, so it is added once the data has ended.
    if (decoder.macro) decoder.bytes += "\036\004";
    decoder.bytes.resize(std::min(decoder.bytes.size(), kMaxBytes));
    return std::move(decoder.bytes);
}

}  // namespace vemrak
