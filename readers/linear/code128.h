// Code 128 and GS1-128 (ISO/IEC 15417), and Short Code 128: two or three characters of Code Set C, the last of them the
// check character, with no start character and a two-module bar for a stop.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

struct BarcodeSettings;

int code128_read(BarcodeState& state, const Candidate& candidate);
int shortcode128_read(BarcodeState& state, const Candidate& candidate);

// code128_read turns down a candidate of fewer symbol runs at once, with nothing done and nothing traced, while no
// trace is open: it has no room for MinLength.
int code128_fewest_symbol_runs(const BarcodeSettings& settings);

}  // namespace vemrak
