// Code 128 and GS1-128 (ISO/IEC 15417), and Short Code 128: two or three characters of Code Set C, the last of them the
// check character, with no start character and a two-module bar for a stop.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

int code128_read(BarcodeState& state, const Candidate& candidate);
int shortcode128_read(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
