// Templates of split file names, with any document number and any barcode value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/split/name_template.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::fuzz::FuzzInput input{{data, size}};
    const int number = static_cast<int>(input.take_number(4));
    const size_t patternLength = input.take_in(0, 600);
    const std::string_view text = input.rest_as_text();
    const std::string_view pattern = text.substr(0, patternLength);
    const std::string_view value = text.substr(pattern.size());
    vemrak::format_split_name(pattern, number, value);
    return 0;
}
