// DataBar Limited: two data characters with a check character between them.
#include <algorithm>

#include "readers/linear/databar_variants.h"

namespace vemrak {
namespace {

// Counted from the candidate's first run: one run ahead of the left character, three characters of
// 14, and two runs after the right one.
constexpr int kSymbolRuns = 45;
constexpr int kCharacterElements = 14;
constexpr int kChecksumModulus = 89;

// ISO/IEC 24724: the element widths of the check characters, a decimal digit each, by value.
constexpr uint64_t kCheckPatterns[] = {
    11111111113311, 11111111123211, 11111111133111, 11111112113211, 11111112123111, 11111113113111, 11111211113211,
    11111211123111, 11111212113111, 11111311113111, 11121111113211, 11121111123111, 11121112113111, 11121211113111,
    11131111113111, 12111111113211, 12111111123111, 12111112113111, 12111211113111, 12121111113111, 13111111113111,
    11111111212311, 11111111222211, 11111111232111, 11111112212211, 11111112222111, 11111113212111, 11111211212211,
    11111211222111, 11111212212111, 11111311212111, 11121111212211, 11121111222111, 11121112212111, 11121211212111,
    11131111212111, 12111111212211, 12111111222111, 12111112212111, 12111211212111, 12121111212111, 13111111212111,
    11111111311311, 11111111321211, 11111112311211, 11121111311211, 12111111311211, 11111121112311, 11111121122211,
    11111121132111, 11111122112211, 11121121112211, 11121121122111, 11121122112111, 11121221112111, 11131121112111,
    12111121112211, 12111121122111, 12121121112111, 11112111112311, 11112111122211, 11112111132111, 11112112112211,
    11112112122111, 11112211112211, 12112111112211, 12112111122111, 12112112112111, 12112211112111, 12122111112111,
    13112111112111, 11211111112311, 11211111122211, 11211111132111, 11211112112211, 11211112122111, 11211113112111,
    11211211112211, 11211211122111, 11221111112211, 21111111122211, 21111111132111, 21111112112211, 21111112122111,
    21111113112111, 21111211122111, 21111212112111, 21121111122111, 21111111221211,
};
// A pattern's position is its check value, so the order counts as much as the contents. The
// assertion catches a lost or extra entry, but not two that have changed places.
static_assert(std::size(kCheckPatterns) == kChecksumModulus);

using LimitedElements = Elements<kCharacterElements>;

// The check character has 18 modules and a data character 26, give or take one and a half.
bool _databar_limited_width_test(const Run* left, const Run* check, const Run* right) {
    // If a data character measures 52, 36 * 52 / 55 truncates to 34 and 36 * 52 / 49 to 38, so a
    // check character from 34 to 38 wide passes, around the ideal 36.
    const int checkWidth = sum_runs(check, kCharacterElements);
    const auto fits = [checkWidth](const Run* character) {
        const int width = sum_runs(character, kCharacterElements);
        return checkWidth >= 36 * width / 55 && checkWidth <= 36 * width / 49;
    };
    return fits(left) && fits(right);
}

// Gives a value from 0 to 88, or -1 when the elements can't be read or their pattern is not in the
// table.
int read_check_character(const BarcodeState& state, const Run* first) {
    LimitedElements elements;
    if (!read_elements(state, kLimitedCheckCharacter, first, kForwards, elements)) return -1;
    uint64_t pattern = 0;
    // The first element ends up in the highest digit, as in the table: ten widths of 1 followed by
    // 3, 3, 1, 1 make 11111111113311, which is value 0. Fourteen digits need a 64-bit number.
    for (const int element : elements) pattern = pattern * 10 + element;
    const auto* match = std::ranges::find(kCheckPatterns, pattern);
    return match == std::end(kCheckPatterns) ? -1 : static_cast<int>(match - kCheckPatterns);
}

// `number` is 0 for the left character and 1 for the right one.
DatabarCharacter _databar_char_decode_limited(const BarcodeState& state, const Run* first, int number) {
    LimitedElements elements;
    // The caller knows a failed character by its negative value, so a default DatabarCharacter has
    // to keep one.
    if (!read_elements(state, kLimitedCharacter, first, kForwards, elements)) return {};
    // The right character's elements are counted on from 14, which keeps its place in the checksum
    // apart from that of the left one.
    return {.value = databar_character_value(kLimitedCharacter, elements),
            .checksumPart = databar_checksum_part(elements, number * kCharacterElements, kChecksumModulus)};
}

// With parts 50 and 60 the sum is 110, and 110 % 89 = 21 has to be the check character's position
// in the table.
bool _databar_limited_check(const DatabarCharacter& left, const DatabarCharacter& right, int checkValue) {
    return (left.checksumPart + right.checksumPart) % kChecksumModulus == checkValue;
}

// The left character is the high digit in base 2013571: left 1 and right 5 make 2013576. Totals
// from the linkage offset up carry the flag, so 2015133531100 becomes 4 with linkage set. Neither
// value may be negative here, as it would turn into a huge unsigned number.
Gtin _databar_limited_value(const DatabarCharacter& left, const DatabarCharacter& right) {
    constexpr uint64_t kCharacterValues = 2'013'571;
    constexpr uint64_t kLinkageOffset = 2'015'133'531'096;
    const uint64_t value = left.value * kCharacterValues + right.value;
    const bool linkage = value >= kLinkageOffset;
    return {.text = gtin_element_string(linkage ? value - kLinkageOffset : value), .linkage = linkage};
}

}  // namespace

bool _databar_read_limited(BarcodeState& state, const Candidate& candidate) {
    // The pointers below reach 42 runs past the candidate's first one, so this test has to come
    // before them.
    if (candidate.index + kSymbolRuns > candidate.nRuns) return false;
    const Run* leftRuns = candidate.runs + candidate.index + 1;
    const Run* checkRuns = leftRuns + kCharacterElements;
    const Run* rightRuns = checkRuns + kCharacterElements;
    if (!_databar_limited_width_test(leftRuns, checkRuns, rightRuns)) return false;
    VK_TRACE(state, "databar: rss limited: Found possible finder pattern\n");

    const int checkValue = read_check_character(state, checkRuns);
    if (checkValue < 0) return false;
    const DatabarCharacter left = _databar_char_decode_limited(state, leftRuns, 0);
    const DatabarCharacter right = _databar_char_decode_limited(state, rightRuns, 1);
    // The values are tested before the checksum because a character that failed has no meaningful
    // checksum part.
    if (left.value < 0 || right.value < 0 || !_databar_limited_check(left, right, checkValue)) return false;

    const Gtin gtin = _databar_limited_value(left, right);
    report_databar(state, candidate, kSymbolRuns, gtin.text, "DATABAR-RSS-LIMITED", linkage_flag(gtin.linkage));
    return true;
}

}  // namespace vemrak
