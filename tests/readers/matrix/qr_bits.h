// Writes QR Code data bit by bit, for the streams that no encoder would make.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vemrak::test {

class QrBits {
public:
    QrBits& add(int value, int width) {
        for (int bit = width - 1; bit >= 0; --bit, ++count_) {
            if (count_ % 8 == 0) codewords_.push_back(0);
            codewords_.back() |= static_cast<uint8_t>((value >> bit & 1) << (7 - count_ % 8));
        }
        return *this;
    }

    // A whole byte segment.
    QrBits& bytes(std::string_view text, int version = 1) {
        add(4, 4).add(static_cast<int>(text.size()), version < 10 ? 8 : 16);
        for (const char byte : text) add(static_cast<uint8_t>(byte), 8);
        return *this;
    }

    const std::vector<uint8_t>& codewords() const { return codewords_; }

private:
    std::vector<uint8_t> codewords_;
    int count_ = 0;
};

}  // namespace vemrak::test
