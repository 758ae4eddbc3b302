#pragma once

#include "engine/candidate.h"

namespace vemrak {

// The Patch codes that separate documents in a scanner's feeder: four long bars, two of them wide. After a report,
// returns the index of the space that follows them.
int patch_read(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
