// What the two Code 39 readers share: the characters of ISO/IEC 16388, the start test and the check character.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/runs.h"
#include "readers/linear/bar_info.h"
#include "readers/linear/pattern.h"

namespace vemrak {

constexpr const char* kCode39Type = "CODE39";
constexpr const char* kCode39ExtendedType = "CODE39 EXTENDED";

constexpr int kCode39Elements = 9;
constexpr int kCode39Runs = kCode39Elements + 1;  // with the gap between characters
constexpr int kCode39Modules = 12;                // counting two for a wide element
constexpr int kCode39MinChars = 3;

// The start and stop character, then the others in the order of their check values.
constexpr std::string_view kCode39Characters = "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr int kCode39StartStop = 0;

inline constexpr Pattern kCode39Patterns[] = {
    121121211, 111221211, 211211112, 112211112, 212211111, 111221112, 211221111, 112221111, 111211212,
    211211211, 112211211, 211112112, 112112112, 212112111, 111122112, 211122111, 112122111, 111112212,
    211112211, 112112211, 111122211, 211111122, 112111122, 212111121, 111121122, 211121121, 112121121,
    111111222, 211111221, 112111221, 111121221, 221111112, 122111112, 222111111, 121121112, 221121111,
    122121111, 121111212, 221111211, 122111211, 121212111, 121211121, 121112121, 111212121,
};
static_assert(std::size(kCode39Patterns) == kCode39Characters.size());
static_assert(every_pattern_spans(kCode39Patterns, kCode39Modules));

// Whether the wide elements of the start character, 1 2 1 1 2 1 2 1 1, are the widest of their kind.
inline bool has_code39_start_shape(const Run* r) {
    return std::min(r[4], r[6]) >= std::max({r[0], r[2], r[8]}) && r[1] >= std::max({r[3], r[5], r[7]});
}

// The widths that code39_start_test asks of a character that has the start's shape: within the ratio of the widest to
// the narrowest element, and with Code39NeedStartStop as even as a start character's.
bool has_code39_start_widths(const BarcodeState& state, const Run* r);

// Tests the character at `index` and sets `avgCharWidth` from it. Where the shape is wrong the read moves on by one
// bar, and if a start character seems to stand there, the dispatcher is asked for a retest.
bool code39_start_test(BarcodeState& state, BarInfo& info);

// Reads a character whose bars are split into more runs than nine, by comparing it pixel by pixel with every pattern.
// Returns an index of kCode39Characters, or kNoChar.
int code39_alt_match(const BarcodeState& state, std::span<const Run> window);

// With Code39Checksum set, tests the last character of `text` and, unless ShowCheckDigit is set, removes it.
bool code39_apply_checksum(const BarcodeState& state, std::string& text);

const char* code39_type_name(const BarcodeState& state);

}  // namespace vemrak
