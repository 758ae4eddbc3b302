// The Code 128 and Short Code 128 readers that do without the generic reader. UseOld1DAlgorithms 0 selects both,
// UseOldCode128Algorithm the first.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

// Forgets the streak of rows that code128_decode keeps.
void code128_start_pass(BarcodeState& state);

int code128_decode(BarcodeState& state, const Candidate& candidate);
int shortcode128_check(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
