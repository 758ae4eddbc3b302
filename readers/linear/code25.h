// The Code 2 of 5 family: every digit is five elements, two of them wide.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

// ISO/IEC 16390: a pair of digits shares ten runs, one in the bars and one in the spaces.
int code25_read_interleaved(BarcodeState& state, const Candidate& candidate);

// Interleaved 2 of 5 turns down a candidate of fewer runs than a start and one pair, once its trace has said that it
// was offered one.
constexpr int kInterleaved25MinSymbolRuns = 14;

// The digits are in the bars alone.
int code25_read_iata(BarcodeState& state, const Candidate& candidate);
int code25_read_industrial(BarcodeState& state, const Candidate& candidate);

// A digit is three bars and the two spaces between them. Only an even number of digits is read.
int code25_read_datalogic(BarcodeState& state, const Candidate& candidate);
int code25_read_matrix(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
