// Symbols and sessions that the PDF417 tests share.
#pragma once

#include <random>
#include <string>

#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {

inline const std::string kBothReaders = "<ReadPDF417>1</><ReadMicroPDF417>1</>";

inline constexpr int kMargin = 48;  // pixels

inline Symbol pdf417(const std::string& data, int level, int columns) {
    return {.symbology = Symbology::kPdf417, .data = data, .option1 = level, .option2 = columns};
}

inline Symbol compact_pdf417(const std::string& data, int level, int columns) {
    return {.symbology = Symbology::kPdf417Compact, .data = data, .option1 = level, .option2 = columns};
}

inline Symbol micro_pdf417(const std::string& data, int columns) {
    return {.symbology = Symbology::kMicroPdf417, .data = data, .option2 = columns};
}

// With rows three modules high, and kMargin on all sides.
inline Image draw_rows(const ModuleGrid& rows, int modulePixels = 3) {
    ModuleGrid modules;
    for (const std::string& row : rows) modules.insert(modules.end(), 3, row);
    return draw_modules(modules, modulePixels, 0).padded(kMargin);
}

// Stretches of digits, capitals, small letters and any printable characters, so that the encoder changes modes.
inline std::string random_text(std::mt19937& random, size_t length) {
    constexpr std::pair<char, char> kRanges[] = {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}, {' ', '~'}};
    std::string text;
    while (text.size() < length) {
        const auto [first, last] = kRanges[random() % std::size(kRanges)];
        for (size_t n = 1 + random() % 20; n > 0; --n) text += static_cast<char>(first + random() % (last - first + 1));
    }
    return text.substr(0, length);
}

}  // namespace vemrak::test
