// The Code 128 and Short Code 128 readers that do without the generic reader. UseOld1DAlgorithms 0 selects both,
// UseOldCode128Algorithm the first.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

struct Pass;

// Forgets the streak of rows that code128_decode keeps.
void code128_start_pass(BarcodeState& state);

// Whether code128_decode reads on alike after the streak of pass `a` and that of `b`, when the next row on which it
// reads a start character is `row`.
bool code128_streaks_agree(Pass a, Pass b, int row);

int code128_decode(BarcodeState& state, const Candidate& candidate);
int shortcode128_check(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
