// Code 39 (ISO/IEC 16388). Full-ASCII pairs are reported as they stand, and converted once a value is final.
#pragma once

#include "engine/candidate.h"
#include "readers/linear/code39_common.h"

namespace vemrak {

// A start and a stop character. The reader turns down a candidate of fewer runs before it traces anything.
constexpr int kCode39MinSymbolRuns = kCode39Runs + kCode39Elements;

int code39_read(BarcodeState& state, const Candidate& candidate);

// Whether the generic reader, set to read the candidate as Code 39, would find a start, by the same tests and without
// a record of the read. Like the reader, it asks for the retests that its start tests want.
bool code39_may_find_start(BarcodeState& state, const Candidate& candidate);

// Converts the full-ASCII values found on the page. One that has no shift pair, or an invalid one, is plain Code 39.
void _vk_fix_code39_extended(BarcodeState& state);

}  // namespace vemrak
