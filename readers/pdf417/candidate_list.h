// Many scan lines cross the same symbol. This list lets all but the first of them pass it by.
#pragma once

#include <optional>
#include <vector>

#include "readers/pdf417/symbol.h"

namespace vemrak {

struct BarcodeState;

// What the reader remembers of the pass under way.
struct Pdf417Memory {
    std::vector<Pdf417Candidate> candidates;
    std::optional<Point> lastStart;
};

// The entry for the symbol that the start of `pdf` lies on, or null. A symbol that gave no result is only recognised
// by a reading that is likely to fail in the same way.
Pdf417Candidate* _pdf417_find_candidate(const BarcodeState& state, Pdf417Memory& memory, const Pdf417Candidate& pdf);

// Whether the start of `pdf` is close to the last one that was not. Remembers it otherwise.
bool _pdf417_repeats_last_start(Pdf417Memory& memory, const Pdf417Candidate& pdf);

}  // namespace vemrak
