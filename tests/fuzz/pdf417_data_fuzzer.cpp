// The corrected codewords of PDF417, MicroPDF417 and composite symbols, with their compaction modes and macros.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "readers/pdf417/data_decoder.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kCodewordValues = 929;
    vemrak::fuzz::FuzzInput input{{data, size}};
    // One byte picks all the options: 0x15 is 21, so layout 21 % 3 = 0, channel mode 5 & 3 = 1,
    // and escaping is on.
    const uint8_t flags = input.take_byte();
    const vemrak::Pdf417DataOptions options = {.layout = static_cast<vemrak::Pdf417Layout>(flags % 3),
                                               .channelMode = (flags >> 2) & 0x3,
                                               .escapeBackslash = (flags & 0x10) != 0};
    // The remainder keeps each codeword within 0 to 928: the bytes 04 00 make 1024, which becomes
    // 95. An odd last byte counts as a number by itself.
    std::vector<int> codewords;
    while (!input.empty()) codewords.push_back(static_cast<int>(input.take_number(2) % kCodewordValues));
    vemrak::pdf417_decode_data(codewords, options);
    return 0;
}
