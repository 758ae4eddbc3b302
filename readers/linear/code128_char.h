// The character decoders of code128_decode: one measures from edge to similar edge, as ISO/IEC 15417 does; the other
// scores the width of every element against the module of the start character.
#pragma once

#include "readers/linear/bar_info.h"

namespace vemrak {

struct Code128BarInfo : BarInfo {
    bool ratioOnly = false;   // leave out the edge decoder
    bool adjustMode = false;  // pad a short character to the average width

    double unit = 0;    // the module width
    int shapeHint = 0;  // pixels added to every bar and taken from every space

    // The previous character.
    int lastValue = kNoChar;
    int lastElementWidth = 0;

    bool resyncWanted = false;  // the last character failed in a way that another line may mend
};

// The `readCharFunc` of a Code128BarInfo: a value or kNoChar. While `firstChar` is set, only start values are read.
int code128_read_char(BarcodeState& state, BarInfo& info, int index);

}  // namespace vemrak
