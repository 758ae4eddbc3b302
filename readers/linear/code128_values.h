// The symbol characters of Code 128 (ISO/IEC 15417), and the text that they stand for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "readers/linear/pattern.h"

namespace vemrak {

struct BarcodeState;

constexpr int kCode128Elements = 6;
constexpr int kCode128Modules = 11;

constexpr int kCode128StartA = 103;
constexpr int kCode128StartB = 104;
constexpr int kCode128StartC = 105;
constexpr int kCode128Stop = 106;

// Closes the stop character as its seventh element, and a Short Code 128 symbol.
constexpr int kCode128FinalBarModules = 2;

// Short Code 128 is decoded as if this start value stood before it.
constexpr uint8_t kShortCode128Start = 0;
constexpr int kShortCode128MinChars = 2;
constexpr int kShortCode128MaxChars = 3;

// By value. The stop character is given without its final bar.
inline constexpr Pattern kCode128Patterns[] = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212, 112232, 122132,
    122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131, 311222, 321122, 321221, 312212,
    322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321, 112313, 132113, 132311, 211313, 231113, 231311,
    112133, 112331, 132131, 113123, 113321, 133121, 313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321,
    331121, 312113, 312311, 332111, 314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214,
    112412, 122114, 122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113, 114311, 411113,
    411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232, 233111,
};
static_assert(std::size(kCode128Patterns) == kCode128Stop + 1);
static_assert(every_pattern_spans(kCode128Patterns, kCode128Modules));

constexpr std::span<const Pattern> kCode128StartPatterns = std::span(kCode128Patterns).subspan(kCode128StartA, 3);

// FNC1 in a text.
constexpr char kCode128Fnc1 = '\x01';

// Makes the text of a start value, data values and a check value, and returns whether they are valid. A start value
// other than Start A and Start B selects Code Set C. FNC1 to FNC4 give the bytes 1 to 4, control characters a space.
bool code128_values_to_text(const BarcodeState& state, std::span<const uint8_t> values, std::string& text);

// Traces the check and the text of the values, valid or not.
void code128_trace_values(const BarcodeState& state, std::span<const uint8_t> values);

// The type name of `text`: a leading FNC1 marks GS1-128, and is taken off.
const char* code128_take_type(std::string& text);

}  // namespace vemrak
