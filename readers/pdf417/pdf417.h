// The PDF417 and MicroPDF417 readers (ISO/IEC 15438 and 24728). Both report the type "PDF417".
//
// A scan line only has to meet the start of a symbol. The reader then fetches the lines above and below it and reads
// the whole symbol at once:
//     start_pattern -> columns -> structure -> matrix -> error_correction -> data_decoder
#pragma once

#include "engine/candidate.h"

namespace vemrak {

// Both return 1 when the start belongs to a symbol, read or not; -1 when it repeats the last start; else 0.
int pdf417_scan_row(BarcodeState& state, const Candidate& candidate);
int micropdf417_scan_row(BarcodeState& state, const Candidate& candidate);

// Forgets the symbols seen so far. Their positions mean nothing in another pass.
void pdf417_begin_pass(BarcodeState& state);

}  // namespace vemrak
