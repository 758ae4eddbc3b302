// Code 93 (ANSI/AIM BC5), with its two check characters and full ASCII.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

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
