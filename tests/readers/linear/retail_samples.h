// Random symbols of UPC/EAN, 2 of 5, Codabar and DataBar, each with the value that a reader should give.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/symbols.h"

namespace vemrak::test {

struct Sample {
    Symbol symbol;
    std::string value;
};

struct SampleKind {
    const char* name;
    const char* type;
    const char* settings;
    Sample (*make)(std::mt19937& random);
};

extern const std::vector<SampleKind> kRetailKinds;

}  // namespace vemrak::test
