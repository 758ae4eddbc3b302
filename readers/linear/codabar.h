#pragma once

#include "engine/candidate.h"

namespace vemrak {

// Codabar (EN 798). A symbol that is too short, or lacks its stop or its quiet zone, is taken without a report.
int codabar_read(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
