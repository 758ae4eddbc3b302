/*
 * Turns five run widths into a digit and decides whether a finished value may be kept. The readers
 * use the digit and width tests on single characters, then the chance test and the check digit
 * test on the whole value. The functions keep no state of their own: thresholds come in as
 * arguments, settings from `state`.
 */
#include "readers/linear/code25_digits.h"

#include <algorithm>
#include <cstdlib>

#include "engine/state.h"
#include "readers/linear/check_digit.h"

namespace vemrak {

int code25_digit(const Run* first, int stride, int narrowLimit) {
    constexpr int kWeights[] = {1, 2, 4, 7};  // the fifth element only makes the number of wide ones even
    constexpr int kZero = 4 + 7;
    int wideCount = 0;
    int sum = 0;
    for (const int weight : kWeights) {
        if (*first > narrowLimit) {
            ++wideCount;
            sum += weight;
        }
        first += stride;
    }
    // `first` is now at the fifth element, consulted when just one of the four was wide. Wide
    // first and fifth elements give 1; wide third and fourth sum to 11, the code for 0.
    if (wideCount != 2 && !(wideCount == 1 && *first > narrowLimit)) return -1;
    return sum == kZero ? 0 : sum;
}

bool code25_check_digit(const BarcodeState& state, std::string& digits) {
    if (!state.settings->Code25Checksum) return true;
    if (digits.size() < 2) return false;
    const char expected = mod10_check_digit(std::string_view(digits).substr(0, digits.size() - 1));
    VK_TRACE(state, "Checksum in barcode is %c, checksum should be %d\n", digits.back(), expected - '0');
    if (digits.back() != expected) return false;
    if (!state.settings->ShowCheckDigit) digits.pop_back();
    return true;
}

bool code25_width_fits(const BarcodeState& state, int width, int expected, int tolerance) {
    if (std::abs(width - expected) <= tolerance) return true;
    VK_TRACE(state, "Width (%d) - char_width is %d > %d\n", width, std::abs(width - expected), tolerance);
    return false;
}

bool code25_is_chance_fragment(const BarcodeState& state, const Candidate& candidate, std::span<const Run> symbol,
                               int digitCount) {
    const bool isShort = digitCount < state.settings->Code25MinOccurrenceLength;
    // At index 1 `start[-2]` would lie before the line's first run, and an empty symbol has no
    // widest run to compare.
    if (!isShort || state.settings->QuietZoneSize != 0 || candidate.index == 1 || symbol.empty()) return false;
    // As the dispatcher found it: the space before the symbol or the bar before that, or on a retest two runs earlier.
    const Run* start = candidate.runs + candidate.index;
    const int margin = state.pass.runningRetest ? start[-3] : std::max(start[-1], start[-2]);
    return margin < 2 * std::ranges::max(symbol);
}

}  // namespace vemrak
