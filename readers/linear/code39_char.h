// The character reader of code39_decode.
#pragma once

#include "readers/linear/bar_info.h"

namespace vemrak {

struct Code39BarInfo : BarInfo {
    bool resyncWanted = false;  // the last runs tried were no character at all
};

// The `readCharFunc` of a Code39BarInfo: the character itself, kUnknownChar or kNoChar. It sets `adjustment`.
int code39_match_char(BarcodeState& state, BarInfo& info, int index);

// The character that code39_alt_match sees in the nine runs and `adjustment` more from `index`, or kUnknownChar.
int code39_match_split_char(const BarcodeState& state, const BarInfo& info, int index);

}  // namespace vemrak
