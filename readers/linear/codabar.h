#pragma once

#include "engine/candidate.h"
#include "engine/runs.h"

namespace vemrak {

// A start, a data character and the stop. The reader turns down a candidate of fewer runs before it traces anything.
constexpr int kCodabarMinSymbolRuns = 23;

// Codabar (EN 798). A symbol that is too short, or lacks its stop or its quiet zone, is taken without a report.
int codabar_read(BarcodeState& state, const Candidate& candidate);

// The start character 'a' to 'd' whose shape the reader sees in seven runs, before it holds their widths against its
// limits; else kNoChar.
int codabar_start_char(const Run* runs);

// The same test in a few comparisons: true exactly where codabar_start_char finds a start.
bool may_be_codabar_start(const Run* runs);

}  // namespace vemrak
