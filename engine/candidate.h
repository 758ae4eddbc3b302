#pragma once

#include <cstdint>

#include "engine/runs.h"

namespace vemrak {

// Names readers in the dispatcher's mask and in `Pass::retestMask`.
enum SymbologyBit : uint32_t {
    kPdf417Bit = 0x1,
    kCode25Bit = 0x2,  // interleaved and IATA
    kIndustrial25Bit = 0x4,
    kMatrix25Bit = 0x8,
    kDatalogic25Bit = 0x10,
    kCodabarBit = 0x20,
    kCode39Bit = 0x40,
    kCode128Bit = 0x100,
    kShortCode128Bit = 0x200,
    kEan13Bit = 0x400,  // and UPC-A
    kEan8Bit = 0x800,
    kUpcEBit = 0x1000,
    kCode93Bit = 0x2000,
    kMicroPdf417Bit = 0x4000,
};

// A place on a scan line where a symbol may start.
struct Candidate {
    int32_t row = 0;            // line number within the pass
    int32_t pos = 0;            // pixel position of the first bar
    const Run* runs = nullptr;  // the whole line; kRunSlack more entries than `nRuns` may be read
    int32_t index = 0;          // of the first bar; odd, and at most `nRuns` - 1
    int32_t nRuns = 0;          // even: the space that ends the line is left out, and stands at runs[nRuns]
    int32_t quietWidth = 0;
    int32_t symbolRuns = 0;  // from `index` to where the symbol seems to end
};

// The width of run `index` of a line of `nRuns` runs (as in Candidate), 0 past its end. The space that ends the line
// is measured like any other, and is 0 wide where the edge of the page cuts through a bar: the end of a line is no
// margin, or a symbol cut by the page's edge would pass for a shorter one that ends there.
inline int width_on_line(const Run* runs, int nRuns, int index) {
    return index <= nRuns ? runs[index] : 0;
}

// Returns 0 when there is nothing for this reader, else the candidate is taken and no other reader sees it. A result
// above 1 is a run index before which no other symbol may start.
using Reader = int (*)(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
