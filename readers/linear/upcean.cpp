#include "readers/linear/upcean.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "engine/report.h"
#include "engine/state.h"
#include "engine/trace.h"
#include "readers/linear/check_digit.h"
#include "readers/linear/upcean_digits.h"

namespace vemrak {
namespace {

constexpr int kGuardRuns = 3;
constexpr int kMiddleGuardRuns = 5;
constexpr int kUpcEEndGuardRuns = 6;
constexpr int kEan13HalfDigits = 6;
constexpr int kEan8HalfDigits = 4;
constexpr int kUpcEDigits = 6;
constexpr int kMaxSupplementDigits = 5;
constexpr int kSeparatorRuns = 2;  // between the digits of a supplement
constexpr double kMinMarginModules = 4.0;

// ISO/IEC 15420: the digit that a sequence of number sets implies is the index of that sequence. The first digit of a
// sequence is its highest bit, and a set bit is set B.
using ParityTable = std::array<int, 10>;
constexpr ParityTable kFirstDigitParities = {0, 11, 13, 14, 19, 25, 28, 21, 22, 26};  // of left digits 2 to 6
constexpr ParityTable kUpcEParities = {56, 52, 50, 49, 44, 38, 35, 42, 41, 37};       // number system 0
constexpr ParityTable kSupplementParities = {24, 20, 18, 17, 12, 6, 3, 10, 9, 5};

using Digits = std::span<UpcEanDigit>;

// One read under way.
struct Reading {
    const Candidate& candidate;
    int index = 0;  // the next run
    DigitContext context;
    uint32_t flags = 0;
    std::string text;
    bool fromItsEnd = false;  // the symbol was read from its end guard: no supplement follows it on the line
};

// ---- From digits to a value. Each decoder returns an empty text for digits that are no symbol.

int parity_of(Digits digits) {
    int parity = 0;
    for (const UpcEanDigit& digit : digits) parity = parity << 1 | digit.set;
    return parity;
}

std::string text_of(Digits digits) {
    std::string text;
    for (const UpcEanDigit& digit : digits) text += static_cast<char>('0' + digit.value);
    return text;
}

std::optional<char> implied_digit(const ParityTable& table, Digits digits) {
    const auto match = std::ranges::find(table, parity_of(digits));
    if (match == table.end()) return std::nullopt;
    return static_cast<char>('0' + (match - table.begin()));
}

// The digits as a reading from the other end would have given them.
void mirror(Digits digits) {
    std::ranges::reverse(digits);
    for (UpcEanDigit& digit : digits) {
        digit.set = digit.set == kSetA ? kSetB : kSetA;
        std::swap(digit.bestA, digit.bestB);
    }
}

// Takes the digits from `firstInSetA` on as their best matches in set A.
std::string upcean_check_parity(std::array<UpcEanDigit, 2 * kEan13HalfDigits> digits, int firstInSetA) {
    for (UpcEanDigit& digit : Digits(digits).subspan(firstInSetA)) {
        if (digit.bestA < 0) return {};
        digit = {.value = digit.bestA, .set = kSetA};
    }
    const std::optional<char> first =
        implied_digit(kFirstDigitParities, Digits(digits).subspan(1, kEan13HalfDigits - 1));
    if (!first) return {};
    const std::string text = *first + text_of(digits);
    return ends_in_mod10_check_digit(text) ? text : std::string();
}

// Small modules blur the difference between the sets, so the digits get a second chance as UPC-A, all in set A.
std::string ean13_decode(const std::array<UpcEanDigit, 2 * kEan13HalfDigits>& digits, uint32_t& flags) {
    auto mirrored = digits;
    mirror(mirrored);
    for (const int firstInSetA : {kEan13HalfDigits, 0}) {
        if (std::string text = upcean_check_parity(digits, firstInSetA); !text.empty()) return text;
        if (std::string text = upcean_check_parity(mirrored, firstInSetA); !text.empty()) {
            flags |= kReversed;
            return text;
        }
    }
    return {};
}

std::string ean8_decode(Digits digits) {
    if (parity_of(digits) != 0) mirror(digits);
    const std::string text = text_of(digits);
    return parity_of(digits) == 0 && ends_in_mod10_check_digit(text) ? text : std::string();
}

// The last of the six digits says where the zeros of the UPC-A number were left out.
std::string restore_zeros(const std::string& digits) {
    const char last = digits.back();
    if (last <= '2') return '0' + digits.substr(0, 2) + last + "0000" + digits.substr(2, 3);
    if (last == '3') return '0' + digits.substr(0, 3) + "00000" + digits.substr(3, 2);
    if (last == '4') return '0' + digits.substr(0, 4) + "00000" + digits[4];
    return '0' + digits.substr(0, 5) + "0000" + last;
}

std::string upce_expand(const BarcodeState& state, Digits digits) {
    const std::optional<char> checkDigit = implied_digit(kUpcEParities, digits);
    if (!checkDigit) return {};
    const std::string expanded = restore_zeros(text_of(digits));
    if (mod10_check_digit(expanded) != *checkDigit) return {};
    return (state.settings->ConvertUPCEToEAN13 ? expanded : '0' + text_of(digits)) + *checkDigit;
}

std::string upce_expand_reversed(const BarcodeState& state, Digits digits) {
    mirror(digits);
    return upce_expand(state, digits);
}

// ---- From runs to digits

bool upcean_guard_test(const BarcodeState& state, const Reading& reading, int index) {
    const double module = reading.context.moduleSize;
    const bool passed = index + kGuardRuns <= reading.candidate.nRuns &&
                        std::ranges::all_of(std::span(reading.candidate.runs + index, kGuardRuns),
                                            [module](Run run) { return std::abs(run - module) <= module / 2 + 1; });
    VK_TRACE(state, "UPC Guard Test %s\n", passed ? "Passed" : "Failed");
    return passed;
}

// Each half is measured by its own first digit.
bool begin_half(Reading& reading, int firstDigit) {
    if (firstDigit + kUpcEanDigitRuns > reading.candidate.nRuns) return false;
    const int width = sum_runs(reading.candidate.runs + firstDigit, kUpcEanDigitRuns);
    reading.index = firstDigit;
    reading.context.moduleSize = static_cast<float>(width) / kUpcEanDigitModules;
    reading.context.previousLastWidth = 1;
    return true;
}

// `guardRuns` is the length of the guard before the first digit.
bool read_start(const BarcodeState& state, Reading& reading, int guardRuns) {
    constexpr int kMinRuns = 10;
    constexpr float kMinReliableModule = 2;
    const Candidate& candidate = reading.candidate;
    const Run* guard = candidate.runs + candidate.index;
    if (candidate.index + kMinRuns > candidate.nRuns || guard[0] + guard[2] < guard[1]) return false;
    if (!begin_half(reading, candidate.index + guardRuns)) return false;
    if (reading.context.moduleSize < kMinReliableModule) reading.flags |= kDoubtful;
    reading.context.bloated = guard[0] > 2 && guard[1] == 1 && guard[2] > 2;
    VK_TRACE(state, "Passed basic test OK\n");
    return upcean_guard_test(state, reading, reading.index - kGuardRuns);
}

// Reads the digits and tests the first three runs of the guard after them, where `reading.index` is left.
bool read_half(const BarcodeState& state, Reading& reading, Digits digits) {
    for (UpcEanDigit& digit : digits) {
        const auto match = upcean_match_digit(state, reading.candidate, reading.index, reading.context);
        if (!match) return false;
        VK_TRACE(state, "Matched char %d (%d, %d)\n", match->value, match->bestA, match->bestB);
        digit = *match;
        reading.index += kUpcEanDigitRuns;
    }
    return upcean_guard_test(state, reading, reading.index);
}

bool is_margin(const Candidate& candidate, int index, double width) {
    return width_on_line(candidate.runs, candidate.nRuns, index) >= width;
}

// Like read_upce, sets `reading.text` and leaves `reading.index` at the space after the symbol.
bool read_ean(const BarcodeState& state, Reading& reading, int halfDigits) {
    std::array<UpcEanDigit, 2 * kEan13HalfDigits> storage;
    const Digits digits = Digits(storage).first(2 * halfDigits);
    if (!read_start(state, reading, kGuardRuns) || !read_half(state, reading, digits.first(halfDigits))) return false;
    if (!begin_half(reading, reading.index + kMiddleGuardRuns)) return false;
    VK_TRACE(state, "Before second phase\n");
    if (!read_half(state, reading, digits.last(halfDigits))) return false;
    VK_TRACE(state, "After second phase\n");

    reading.index += kGuardRuns;
    const bool ean13 = halfDigits == kEan13HalfDigits;
    if (!ean13) reading.fromItsEnd = parity_of(digits) != 0;
    reading.text = ean13 ? ean13_decode(storage, reading.flags) : ean8_decode(digits);
    if (ean13) reading.fromItsEnd = (reading.flags & kReversed) != 0;
    return !reading.text.empty() &&
           is_margin(reading.candidate, reading.index, kMinMarginModules * reading.context.moduleSize);
}

bool is_upce_end_guard(const Reading& reading, int index) {
    constexpr double kMaxModules = 3.0;
    return index + kUpcEEndGuardRuns <= reading.candidate.nRuns &&
           std::ranges::max(std::span(reading.candidate.runs + index, kUpcEEndGuardRuns)) <=
               kMaxModules * reading.context.moduleSize;
}

bool read_upce_forwards(const BarcodeState& state, Reading& reading) {
    std::array<UpcEanDigit, kUpcEDigits> digits;
    if (!read_start(state, reading, kGuardRuns) || !read_half(state, reading, digits)) return false;
    if (!is_upce_end_guard(reading, reading.index)) return false;
    reading.index += kUpcEEndGuardRuns;
    reading.text = upce_expand(state, digits);
    return !reading.text.empty();
}

bool read_upce_backwards(const BarcodeState& state, Reading& reading) {
    std::array<UpcEanDigit, kUpcEDigits> digits;
    if (!read_start(state, reading, kUpcEEndGuardRuns) || !is_upce_end_guard(reading, reading.candidate.index))
        return false;
    if (!read_half(state, reading, digits)) return false;
    reading.index += kGuardRuns;
    reading.text = upce_expand_reversed(state, digits);
    reading.fromItsEnd = true;
    return !reading.text.empty();
}

// Where the line is read both ways, the other reading finds a reversed symbol, and gives it its true direction.
bool read_upce(const BarcodeState& state, Reading& reading) {
    if (read_upce_forwards(state, reading)) return true;
    reading.flags = 0;
    return !(state.pass.forwardEnabled && state.pass.backwardEnabled) && read_upce_backwards(state, reading);
}

// ---- Supplements

// Reads digits from run `index` on, and leaves it at the space after the last of them. A separator after it belongs to
// a digit that is not there, and the space after that separator is no margin of the digits read.
Digits read_supplement_digits(const BarcodeState& state, const Reading& reading, int gapLimit, int& index,
                              Digits room) {
    const Candidate& candidate = reading.candidate;
    DigitContext context = reading.context;
    context.previousLastWidth = 2;
    size_t count = 0;
    for (int next = index; const auto digit = upcean_match_digit(state, candidate, next, context);) {
        VK_TRACE(state, "ch[%d] = %d, odd = %d, at index %d\n", static_cast<int>(count), digit->value, digit->set,
                 next);
        room[count++] = *digit;
        context.previousLastWidth = 1;
        index = next += kUpcEanDigitRuns;
        if (next + kSeparatorRuns > candidate.nRuns || candidate.runs[next] > gapLimit || count == room.size()) break;
        next += kSeparatorRuns;
    }
    return room.first(count);
}

bool supplement_parity_holds(const BarcodeState& state, Digits digits) {
    int checkSum = 0;
    for (size_t k = 0; k < digits.size(); ++k) checkSum += digits[k].value * (k % 2 == 0 ? 3 : 9);
    const int parity = parity_of(digits);
    VK_TRACE(state, "...parity = %d, ean5checktotal = %d\n", parity, checkSum);
    if (digits.size() == 2) return parity == (10 * digits[0].value + digits[1].value) % 4;
    return digits.size() == kMaxSupplementDigits && parity == kSupplementParities[checkSum % 10];
}

// What upcean_read_supplement returns where the edge of the page may have cut a supplement off: then the main symbol's
// value alone would be a shorter one than the print's.
constexpr int kSupplementCutOff = -1;

// ISO/IEC 15420 puts a supplement 7 to 12 modules after the symbol; one more allows for the spread of the print.
constexpr double kWidestGapModules = 13;
constexpr double kLongestSupplementModules = 47;  // of five digits

// Whether a supplement may stand after the space at `space`: a wider one than a supplement's gap leads to none.
bool may_lead_to_supplement(const Reading& reading, int space) {
    const Candidate& candidate = reading.candidate;
    return width_on_line(candidate.runs, candidate.nRuns, space) <= kWidestGapModules * reading.context.moduleSize;
}

// Whether a supplement after the space at `reading.index` may run past the end of the line, which ends before the
// supplement's runs up to `end` would. A symbol read from its end guard has none on this side.
bool may_cut_off_supplement(const Reading& reading, int end) {
    return end > reading.candidate.nRuns && !reading.fromItsEnd && may_lead_to_supplement(reading, reading.index);
}

// The space a print of `kind` must end in besides the margin of its digits: UPC-E, short as it is, wants the page's
// quiet zone after it, after its supplement if it has one.
int print_quiet_width(const Candidate& candidate, UpcEanKind kind) {
    return kind == UpcEanKind::kUpcE ? candidate.quietWidth : 0;
}

// Whether the line ends in the space after the symbol too soon for a supplement and the margin that its print needs to
// have stood there, or too soon to be told from the gap before one. A supplement's bars may stop short of the
// symbol's, so that the lines above it reach the edge of the page in that space while the lines over it end in a
// margin too narrow for the print.
bool may_end_before_supplement(const Reading& reading, UpcEanKind kind, int symbolWidth) {
    const Candidate& candidate = reading.candidate;
    const double moduleSize = reading.context.moduleSize;
    const double margin = std::max<double>(kMinMarginModules * moduleSize, print_quiet_width(candidate, kind));
    const double reach = (kWidestGapModules + kLongestSupplementModules) * moduleSize + margin;
    return !reading.fromItsEnd && reading.index >= candidate.nRuns &&
           width_on_line(candidate.runs, candidate.nRuns, reading.index) < std::max<double>(reach, symbolWidth);
}

// A symbol read from its end guard has its supplement, if any, before it on the line, which only the reading the other
// way can read: where the line is read both ways, that reading gives the value. Else the symbol's value alone is the
// whole print's only where no supplement can stand there, nor have been cut off by the line's start.
bool may_follow_supplement(const BarcodeState& state, const Reading& reading) {
    if (!reading.fromItsEnd) return false;
    if (state.pass.forwardEnabled && state.pass.backwardEnabled) return true;
    return reading.candidate.index == 1 || may_lead_to_supplement(reading, reading.candidate.index - 1);
}

// Appends the supplement after the space at `reading.index`, if there is one, and moves `reading.index` past it.
// Returns the space that ends the print: it also lies beyond a supplement that cannot be used. kSupplementCutOff where
// the line ends in what may be a supplement.
int upcean_read_supplement(const BarcodeState& state, Reading& reading) {
    constexpr int kMinRuns = 13;
    const Candidate& candidate = reading.candidate;
    const int start = reading.index + 1;
    VK_TRACE(state, "Looking for supplemental data\n");
    if (start + kMinRuns > candidate.nRuns)
        return may_cut_off_supplement(reading, start + kMinRuns) ? kSupplementCutOff : reading.index;
    VK_TRACE(state, "...start test at index %d\n", start);
    VK_TRACE(state, "Start runs %d %d %d, moduleSize = %f\n", candidate.runs[start], candidate.runs[start + 1],
             candidate.runs[start + 2], reading.context.moduleSize);

    const int gapLimit = static_cast<int>(kMinMarginModules * reading.context.moduleSize);
    std::array<UpcEanDigit, kMaxSupplementDigits> room;
    int end = start + kGuardRuns;
    const Digits digits = read_supplement_digits(state, reading, gapLimit, end, room);
    VK_TRACE(state, "...gap size\n");
    if (!is_margin(candidate, end, gapLimit)) {
        // The digits stopped where the line ends, before another digit and the space after it.
        const int nextDigitEnd = end + kSeparatorRuns + kUpcEanDigitRuns + 1;
        return may_cut_off_supplement(reading, nextDigitEnd) ? kSupplementCutOff : reading.index;
    }
    if (!supplement_parity_holds(state, digits)) return end;

    const std::string supplement = text_of(digits);
    VK_TRACE(state, "...found code %d\n", std::stoi(supplement));
    reading.text += ' ' + supplement;
    reading.index = end;
    return end;
}

int width_so_far(const Reading& reading) {
    return sum_runs(reading.candidate.runs + reading.candidate.index, reading.index - reading.candidate.index);
}

// UPC-A is EAN-13 with a first digit of 0, which it does not show. Null for a symbol that is not wanted.
const char* settle_type(const BarcodeState& state, UpcEanKind kind, std::string& text) {
    if (kind == UpcEanKind::kUpcE) return "UPCE";
    if (kind == UpcEanKind::kEan8) return "EAN8";
    if (text.front() == '0' && state.settings->ReadUPCA) {
        text.erase(0, 1);
        return "UPCA";
    }
    return kind == UpcEanKind::kEan13 ? "EAN13" : nullptr;
}

}  // namespace

int upcean_read(BarcodeState& state, const Candidate& candidate, UpcEanKind kind) {
    const bool upce = kind == UpcEanKind::kUpcE;
    const int halfDigits = kind == UpcEanKind::kEan8 ? kEan8HalfDigits : kEan13HalfDigits;
    Reading reading = {.candidate = candidate};
    if (!(upce ? read_upce(state, reading) : read_ean(state, reading, halfDigits))) return 0;
    if (!state.settings->ShowCheckDigit) reading.text.pop_back();

    const int symbolEnd = reading.index;
    if (state.settings->ReadEAN13Supplemental &&
        (may_follow_supplement(state, reading) || may_end_before_supplement(reading, kind, width_so_far(reading))))
        return 0;
    const bool seekSupplement =
        state.settings->ReadEAN13Supplemental && !is_margin(candidate, symbolEnd, width_so_far(reading));
    const int margin = seekSupplement ? upcean_read_supplement(state, reading) : symbolEnd;
    if (margin == kSupplementCutOff) return 0;
    if (!is_margin(candidate, margin, print_quiet_width(candidate, kind))) return 0;

    const char* type = settle_type(state, kind, reading.text);
    if (!type) return 0;
    _vk_add_1d_bar_code(state, reading.text, type, candidate.row, candidate.row, candidate.pos,
                        candidate.pos + width_so_far(reading), reading.flags);
    return upce ? 1 : symbolEnd;
}

}  // namespace vemrak
