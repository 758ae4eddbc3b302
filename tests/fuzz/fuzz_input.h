// Draws the parts of a test case from the bytes that the fuzzer hands over. Past the end every number is 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vemrak::fuzz {

struct FuzzInput {
    std::span<const uint8_t> bytes;

    bool empty() const { return bytes.empty(); }

    uint32_t take_number(int byteCount) {
        uint32_t value = 0;
        for (int i = 0; i < byteCount && !bytes.empty(); ++i) {
            value = value << 8 | bytes.front();
            bytes = bytes.subspan(1);
        }
        return value;
    }

    uint8_t take_byte() { return static_cast<uint8_t>(take_number(1)); }

    // A number from `low` to `high`.
    int take_in(int low, int high) {
        const uint32_t span = static_cast<uint32_t>(high - low) + 1;
        return low + static_cast<int>(take_number(span > 0xFFFF ? 4 : span > 0xFF ? 2 : 1) % span);
    }

    std::span<const uint8_t> take_bytes(size_t count) {
        const std::span<const uint8_t> taken = bytes.first(std::min(count, bytes.size()));
        bytes = bytes.subspan(taken.size());
        return taken;
    }

    std::string_view rest_as_text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

}  // namespace vemrak::fuzz
