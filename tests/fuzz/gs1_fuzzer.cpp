// GS1 element strings: the data characters of DataBar Expanded, and the value of a composite component.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/linear/gs1.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::fuzz::FuzzInput input{{data, size}};
    if (input.take_byte() & 1) {
        vemrak::gs1_composite_element_string(input.rest_as_text());
        return 0;
    }
    vemrak::Gs1Data expanded;
    for (uint16_t& character : expanded.characters) {
        character = static_cast<uint16_t>(input.take_number(2) & 0xFFF);
    }
    expanded.bitCount = input.take_in(0, vemrak::kMaxGs1Characters * vemrak::kGs1CharacterBits);
    vemrak::gs1_decode_expanded(expanded);
    return 0;
}
