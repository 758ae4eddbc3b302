#pragma once

#include "engine/candidate.h"

namespace vemrak {

// A start, a data character and the stop. The reader turns down a candidate of fewer runs before it traces anything.
constexpr int kCodabarMinSymbolRuns = 23;

// Codabar (EN 798). A symbol that is too short, or lacks its stop or its quiet zone, is taken without a report.
int codabar_read(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
