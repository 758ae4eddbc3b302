// IATA and industrial 2 of 5, which differ only in their start and stop patterns.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/code25.h"
#include "readers/linear/code25_digits.h"

namespace vemrak {
namespace {

// Five bars, each with the space after it, so the last run of a character is the gap before the
// next one or the stop.
constexpr int kCharRuns = 2 * kCode25Elements;
constexpr int kMinDigits = 2;
constexpr int kMaxDigits = 511;

struct Variant {
    const char* type;
    const char* traceName;
    // Both begin with a bar, so even positions are bars. W may stand at those alone, as
    // matches_frame holds it against the bar limit.
    std::string_view start, stop;  // bars and spaces in turn: W wide, n narrow
    // Must agree with the patterns, as it goes into the divisor of `barLimit`: for IATA two narrow
    // start bars, then a wide and a narrow stop bar, make 1 + 1 + 2 + 1 = 5.
    int frameBarModules;           // in the bars of both, taking a wide one as two
    bool mayBeInterleaved;         // it has the start and stop of interleaved 2 of 5
};

constexpr Variant kIata = {.type = "CODE25-IATA",
                           .traceName = "Code25",
                           .start = "nnnn",
                           .stop = "Wnn",
                           .frameBarModules = 5,
                           .mayBeInterleaved = true};
constexpr Variant kIndustrial = {
    .type = "CODE25-IND", .traceName = "Code25 Industrial", .start = "WnWnnn", .stop = "WnnnW", .frameBarModules = 10};

// All in pixels, from the whole symbol.
struct Measures {
    int digitCount = 0;
    int width = 0;
    int charWidth = 0;
    int whiteModule = 0;
    int barLimit = 0;               // between narrow and wide bars
    int interleavedSpaceLimit = 0;  // the same for spaces, if they held digits too

    // Spaces carry nothing, so each is one narrow module: none may be as wide as two wide bars' threshold, as the gaps
    // between letters are.
    int max_space() const { return std::min(3 * whiteModule, 2 * barLimit); }
};

std::optional<Measures> measure(const Variant& variant, std::span<const Run> symbol) {
    const int runCount = static_cast<int>(symbol.size());
    // Signed, so that a symbol shorter than its frame gives a negative count, which the next test
    // turns down before anything is divided by the number of digits.
    const int digitRuns = runCount - static_cast<int>(variant.start.size() + variant.stop.size());
    // With runs left over, a damaged last digit would be dropped from the value unnoticed.
    if (digitRuns < kMinDigits * kCharRuns || digitRuns % kCharRuns != 0) return std::nullopt;

    int bars = 0;
    int spaces = 0;
    for (int k = 0; k < runCount; ++k) (k % 2 == 0 ? bars : spaces) += symbol[k];
    const int digits = digitRuns / kCharRuns;
    // A digit's bars are three narrow and two wide, 3 + 2 * 2 = 7 modules, and each limit is one
    // and a half modules. Four IATA digits make 7 * 4 + 5 = 33 bar modules, so bars summing to 132
    // pixels give 3 * 132 / 66 = 6. The 3 added for the spaces is the interleaved frame's: two in
    // the start, one in the stop.
    return Measures{.digitCount = digits,
                    .width = bars + spaces,
                    .charWidth = sum_runs(&symbol[variant.start.size()], digitRuns) / digits,
                    .whiteModule = std::max(1, 2 * spaces / runCount),
                    .barLimit = 3 * bars / (2 * (7 * digits + variant.frameBarModules)),
                    .interleavedSpaceLimit = 3 * spaces / (2 * (7 * digits + 3))};
}

bool matches_frame(std::string_view pattern, std::span<const Run> runs, const Measures& measures) {
    for (size_t k = 0; k < pattern.size(); ++k) {
        const int narrowLimit = k % 2 == 0 ? measures.barLimit : measures.max_space();
        // A bar exactly at the limit passes here as either width, whereas code25_digit counts it
        // as narrow.
        if (pattern[k] == 'W' ? runs[k] < measures.barLimit : runs[k] > narrowLimit) return false;
    }
    return true;
}

bool has_sound_frame(const BarcodeState& state, const Candidate& candidate, const Variant& variant,
                     std::span<const Run> symbol, const Measures& measures) {
    constexpr int kMaxStartRunsPerChar = 22;
    VK_TRACE(state, "White Module Sz = %d\nBlack Module Sz = %d\n", measures.whiteModule, measures.barLimit);
    VK_TRACE(state, "Start is %d %d %d %d\n", symbol[0], symbol[1], symbol[2], symbol[3]);
    if (!matches_frame(variant.start, symbol, measures)) return false;
    VK_TRACE(state, "Start pattern passed size test\n");
    if (!matches_frame(variant.stop, symbol.last(variant.stop.size()), measures)) return false;
    VK_TRACE(state, "Stop pattern passed size test\n");
    const int after = candidate.index + candidate.symbolRuns;
    if (width_on_line(candidate.runs, candidate.nRuns, after) < candidate.quietWidth) return false;
    VK_TRACE(state, "Quiet zone OK\n");
    // The start must be in scale with the characters: if its widest run is 4 pixels, an average
    // character of more than 4 * 22 = 88 pixels is refused.
    if (std::ranges::max(symbol.first(4)) * kMaxStartRunsPerChar < measures.charWidth) return false;
    VK_TRACE(state, "Max ratio test OK\n");
    return true;
}

int decode_char(const BarcodeState& state, const Run* runs, const Measures& measures) {
    const int tolerancePercent = measures.digitCount <= 3 ? 7 : 15;
    // At an average of 60 pixels, values of up to three digits allow 60 * 7 / 100 = 4 pixels
    // either way and longer ones 9. The floor of 2 leaves room for rounding in tiny symbols.
    const int tolerance = std::max(2, measures.charWidth * tolerancePercent / 100);
    if (!code25_width_fits(state, sum_runs(runs, kCharRuns), measures.charWidth, tolerance)) return -1;
    // The fifth space, `runs[9]`, is the gap after the character: it counts in the width but is
    // not held to this limit.
    if (std::max({runs[1], runs[3], runs[5], runs[7]}) > measures.max_space()) return -1;
    return code25_digit(runs, 2, measures.barLimit);
}

std::optional<std::string> decode_digits(const BarcodeState& state, const Variant& variant, const Run* runs,
                                         const Measures& measures) {
    std::string digits;
    bool interleaved = variant.mayBeInterleaved;
    for (int k = 0; k < measures.digitCount; ++k, runs += kCharRuns) {
        const int digit = decode_char(state, runs, measures);
        if (digit < 0) return std::nullopt;
        const int spaceDigit = code25_digit(runs + 1, 2, measures.interleavedSpaceLimit);
        VK_TRACE(state, "Read chars %d %d\n", digit, spaceDigit);
        // An interleaved symbol has as many runs to a pair as this has to a digit, so its bars
        // alone could read as a value of half the length. One character whose spaces form no digit
        // rules that out.
        interleaved = interleaved && spaceDigit >= 0;
        digits += static_cast<char>('0' + digit);
    }
    if (interleaved || digits.size() > kMaxDigits) return std::nullopt;
    return digits;
}

int read_variant(BarcodeState& state, const Candidate& candidate, const Variant& variant) {
    VK_TRACE(state, "Start of %s at Index %d, quiet_size is %d\n", variant.traceName, candidate.index,
             candidate.quietWidth);
    const std::span symbol(candidate.runs + candidate.index, static_cast<size_t>(candidate.symbolRuns));
    const std::optional<Measures> measures = measure(variant, symbol);
    // measure has to come first: it makes sure that the symbol holds the frame and two digits,
    // which the indexing in has_sound_frame relies on.
    if (!measures || !has_sound_frame(state, candidate, variant, symbol, *measures)) return 0;

    std::optional<std::string> digits = decode_digits(state, variant, &symbol[variant.start.size()], *measures);
    // Counts the digits as read, so it must stay ahead of the check digit test, which may remove
    // one.
    if (!digits || code25_is_chance_fragment(state, candidate, symbol, static_cast<int>(digits->size()))) return 0;
    if (!code25_check_digit(state, *digits)) return 0;
    VK_TRACE(state, "Code 25 add barcode %s\n", digits->c_str());
    _vk_add_row_bar_code(state, *digits, variant.type, candidate.row, candidate.pos, candidate.pos + measures->width);
    // The index of the stop's last bar, set only once the value has been reported.
    state.pass.barEnd = candidate.index + candidate.symbolRuns - 1;
    return 1;
}

}  // namespace

int code25_read_iata(BarcodeState& state, const Candidate& candidate) {
    return read_variant(state, candidate, kIata);
}

int code25_read_industrial(BarcodeState& state, const Candidate& candidate) {
    return read_variant(state, candidate, kIndustrial);
}

}  // namespace vemrak
