// Turns the corrected codewords of a symbol into its value. Needs no image and no engine state.
#pragma once

#include <span>
#include <string>

namespace vemrak {

enum class Pdf417Layout {
    kPdf417,       // the first codeword counts the data codewords
    kMicroPdf417,  // all codewords are data
    kCompositeA,   // a string of bits in base 928 (ISO/IEC 24723), returned as bytes
};

struct Pdf417DataOptions {
    Pdf417Layout layout = Pdf417Layout::kPdf417;
    int channelMode = 0;           // Pdf417ChannelMode
    bool escapeBackslash = false;  // Pdf417MacroEscapeBackslash
};

// `codewords` are 0 to 928, in reading order, without the check codewords. The value is UTF-8 with one code point for
// each byte, at most 8,191 bytes long, and empty when the symbol holds no data.
std::string pdf417_decode_data(std::span<const int> codewords, const Pdf417DataOptions& options);

}  // namespace vemrak
