// Pages of office text without a barcode: letters, tables of figures and forms, set in the TrueType fonts that the
// system's font packages install, at 200 or 300 dpi, then skewed, blurred, made noisy and made bilevel the way a
// scanner does. Page `index` of a `seed` is the same on every machine that has the same fonts.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/image.h"

namespace vemrak::test {

struct TextPage {
    Image image;
    Depth depth = Depth::kGrey;
    std::string description;  // resolution, depth, skew, blur and the fonts, for a report
};

// Every reader that a text page could fool, that is all but Patch codes and short Code 128, which have too little
// structure to tell from text and are for pages that carry them.
constexpr const char* kEveryReaderButPatchAndShortCode128 =
    "<ReadCode93>1</><ReadCode25ni>1</><ReadDatabar>1</><ReadDataMatrix>1</><ReadEAN13Supplemental>1</>"
    "<ReadMicroPDF417>1</><ReadPDF417>1</><ReadQRCode>1</><ReadUPCA>1</>";

// Throws std::runtime_error when no font is installed. Each thread keeps its own fonts open.
TextPage draw_text_page(uint32_t seed, int index);

}  // namespace vemrak::test
