// Code 93 (ANSI/AIM BC5), with its two check characters and full ASCII.
#pragma once

#include "engine/candidate.h"
#include "readers/linear/pattern.h"

namespace vemrak {

constexpr int kCode93Elements = 6;
constexpr int kCode93Modules = 9;

// By value: the characters, the four shifts, the start and stop character, and that read backwards.
inline constexpr Pattern kCode93Patterns[] = {
    131112, 111213, 111312, 111411, 121113, 121212, 121311, 111114, 131211, 141111, 211113, 211212, 211311,
    221112, 221211, 231111, 112113, 112212, 112311, 122112, 132111, 111123, 111222, 111321, 121122, 131121,
    212112, 212211, 211122, 211221, 221121, 222111, 112122, 112221, 122121, 123111, 121131, 311112, 311211,
    321111, 112131, 113121, 211131, 121221, 312111, 311121, 122211, 111141, 114111,
};
constexpr int kCode93StartStop = 47;

int code93_read(BarcodeState& state, const Candidate& candidate);

// The start character is 1 1 1 1 4 1. Most places fail on the first run or two, so the tests go one by one.
inline bool has_code93_start_shape(const Run* r) {
    const Run wide = r[4];
    return wide >= r[0] && wide >= r[1] && wide >= r[2] && wide >= r[3] && wide >= r[5];
}

// code93_read turns down a candidate whose runs fail this at once, with nothing done and nothing traced: its start may
// be the first bar, or one bar on.
inline bool may_start_code93(const Run* runs) {
    return has_code93_start_shape(runs) || has_code93_start_shape(runs + 2);
}

}  // namespace vemrak
