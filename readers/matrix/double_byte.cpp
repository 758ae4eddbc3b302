/*
 * Converts character codes to Unicode through flat tables, one per character set, in which the
 * rows of consecutive lead bytes follow one another. The Shift_JIS function settles ASCII and
 * katakana bytes itself and leaves the rest to the shared lookup, where the Big5 and GBK functions
 * go directly. Nothing is kept between calls.
 */
#include "readers/matrix/double_byte.h"

#include <string_view>

namespace vemrak {
namespace {

#include "readers/matrix/double_byte_tables.inc"

constexpr int kYenSign = 0xA5;
constexpr int kOverline = 0x203E;
constexpr int kFirstKatakanaByte = 0xA1;
constexpr int kLastKatakanaByte = 0xDF;
constexpr int kFirstHalfwidthKatakana = 0xFF61;

template <typename Character>
int look_up_pair(std::basic_string_view<Character> characters, int firstLead, int code) {
    const int row = (code >> 8) - firstLead;
    const int column = (code & 0xFF) - kFirstTrail;
    if (row < 0 || column < 0) return kNoCharacter;
    const size_t index = static_cast<size_t>(row) * kTrailsPerLead + column;
    if (index >= characters.size() || characters[index] == kUnassigned) return kNoCharacter;
    return static_cast<int>(characters[index]);
}

}  // namespace

int _vk_sjis_to_unicode(int code) {
    // This and the next test have to precede the ASCII range, which would return both codes
    // unchanged.
    if (code == '\\') return kYenSign;
    if (code == '~') return kOverline;
    if (code >= 0 && code < 0x80) return code;
    if (code >= kFirstKatakanaByte && code <= kLastKatakanaByte) {
        // For example, 0xB1 gives 0xFF61 + 0x10 = 0xFF71.
        return kFirstHalfwidthKatakana + code - kFirstKatakanaByte;
    }
    return look_up_pair(kShiftJisCharacters, kShiftJisFirstLead, code);
}

int big5_to_unicode(int code) {
    return look_up_pair(kBig5Characters, kBig5FirstLead, code);
}

int gbk_to_unicode(int code) {
    return look_up_pair(kGbkCharacters, kGbkFirstLead, code);
}

}  // namespace vemrak
