// Random symbols of UPC/EAN, 2 of 5, Codabar and DataBar, each with the value that a reader should give.
#pragma once

#include <random>
#include <string>
#include <string_view>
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

int random_between(std::mt19937& random, int low, int high);  // both included
std::string random_text_of(std::mt19937& random, int length, std::string_view alphabet);
std::string random_digits(std::mt19937& random, int length);
char gs1_check_digit(const std::string& number);  // of a GTIN, or of the digits of UPC/EAN

}  // namespace vemrak::test
