// The Code 39 reader that does without the generic reader; UseOld1DAlgorithms 0 selects it.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

// For a candidate with the runs of at least two characters. Returns 1 for a symbol, whether it was reported or not.
int code39_decode(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
