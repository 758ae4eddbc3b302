// EAN-13, EAN-8, UPC-A and UPC-E with their supplements (ISO/IEC 15420).
#pragma once

#include "engine/candidate.h"

namespace vemrak {

enum class UpcEanKind { kEan13 = 2, kEan8 = 3, kUpcA = 4, kUpcE = 5 };

// After a report, returns the index of the space that follows the end guard; for UPC-E, 1.
int upcean_read(BarcodeState& state, const Candidate& candidate, UpcEanKind kind);

template <UpcEanKind kKind>
int upcean_reader(BarcodeState& state, const Candidate& candidate) {
    return upcean_read(state, candidate, kKind);
}

}  // namespace vemrak
