// The binary data of DataBar Expanded symbols and of composite components, as GS1 element strings (ISO/IEC 24724 and
// 24723): application identifiers and their values, with neither parentheses nor separators.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemrak {

constexpr int kGs1CharacterBits = 12;
constexpr int kMaxGs1Characters = 30;

struct Gs1Data {
    std::array<uint16_t, kMaxGs1Characters> characters{};  // read from the most significant of their 12 bits
    int bitCount = 0;
    bool readPastEnd = false;

    bool linkage = false;  // a 2-D composite component belongs to the symbol
    std::string text;
};

// Fills `linkage` and `text` from the data characters of a DataBar Expanded symbol.
bool gs1_decode_expanded(Gs1Data& data);

// The element string of a composite component that was read as a PDF417 symbol with the UTF-8 value `value`.
std::optional<std::string> gs1_composite_element_string(std::string_view value);

}  // namespace vemrak
