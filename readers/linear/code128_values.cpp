/*
 * Turns lists of Code 128 values into text. The check is computed first, which also finds where
 * the data end; the values before that point then go through a small state machine of code set and
 * pending Shift. Nothing is kept between calls, so a reader can try one list after another with
 * the same text buffer.
 */
#include "readers/linear/code128_values.h"

#include <utility>

#include "engine/state.h"

namespace vemrak {
namespace {

static_assert(all_patterns_differ(kCode128Patterns));

constexpr int kCheckModulus = 103;
constexpr size_t kMaxTextLength = 1023;

// Code128DebugMode
constexpr int kSkipCheck = 1;
// This level also skips the comparison of the check, as it lies above kSkipCheck.
constexpr int kListValues = 2;

// The meaning of a value outside Code Set C. kCodeB is FNC4 in Code Set B, and kCodeA in Code Set A.
enum Value : uint8_t { kFnc3 = 96, kFnc2 = 97, kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102 };

enum class CodeSet { kA, kB, kC };

struct Check {
    size_t position = 0;  // of the check value; 0 when there is none
    int value = 0;
    int computed = 0;
};

// Start values inside the data carry no weight.
Check compute_check(std::span<const uint8_t> values) {
    Check check;
    int sum = values[0], weight = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] >= kCode128StartA) continue;
        // Each value is taken for the check until another follows, so the sum is recorded before
        // the value itself is added. For 104 33 34 102 the last step finds 104 + 33 + 2 * 34 =
        // 205, and 205 % 103 = 102, which agrees. The list must not be empty.
        check = {.position = i, .value = values[i], .computed = sum % kCheckModulus};
        sum += values[i] * ++weight;
    }
    return check;
}

CodeSet code_set_of_start(int value) {
    return value == kCode128StartA ? CodeSet::kA : value == kCode128StartB ? CodeSet::kB : CodeSet::kC;
}

// The code set in force after `value`.
CodeSet next_code_set(CodeSet set, int value) {
    // A start value inside the data switches the code set like a code character.
    if (value >= kCode128StartA) return code_set_of_start(value);
    if (value == kCodeA) return CodeSet::kA;
    if (value == kCodeB) return CodeSet::kB;
    return value == kCodeC ? CodeSet::kC : set;
}

char character_in_a_or_b(CodeSet set, int value) {
    if (value == kFnc1) return kCode128Fnc1;
    if (value == kFnc2) return '\x02';
    if (value == kFnc3) return '\x03';
    if (value == (set == CodeSet::kA ? kCodeA : kCodeB)) return '\x04';
    const char lastPrintable = set == CodeSet::kA ? '_' : '~';
    // Code Set A prints values up to 63 and Code Set B up to 94. Others, such as a code change
    // after a Shift, become a space.
    return ' ' + value <= lastPrintable ? static_cast<char>(' ' + value) : ' ';
}

// `values` holds a start value and data values.
void decode_data(std::span<const uint8_t> values, std::string& text) {
    text.clear();
    if (values.empty()) return;
    CodeSet set = code_set_of_start(values[0]);
    bool shiftPending = false;
    for (const int value : values.subspan(1)) {
        // After a Shift, a value that would change the code set here is a character of the other one.
        if (std::exchange(shiftPending, false) && value < kCode128StartA) {
            // The set itself stays, so the Shift covers one value. A Shift at the end of the data
            // adds nothing.
            text += character_in_a_or_b(set == CodeSet::kA ? CodeSet::kB : CodeSet::kA, value);
            continue;
        }
        // A code value that names the set in force is no change: 99 in Code Set C gives the digits
        // 99, and 100 in Code Set B is FNC4.
        const CodeSet next = next_code_set(set, value);
        if (next != set || value >= kCode128StartA) {
            set = next;
        } else if (set == CodeSet::kC && value == kFnc1) {
            text += kCode128Fnc1;
        } else if (set == CodeSet::kC) {
            // Two digits are written even for small values: 5 gives 05.
            text += static_cast<char>('0' + value / 10);
            text += static_cast<char>('0' + value % 10);
        } else if (value == kShift) {
            shiftPending = true;
        } else {
            text += character_in_a_or_b(set, value);
        }
    }
}

void list_values(std::span<const uint8_t> values, int computedCheck, std::string& text) {
    text.clear();
    for (const int value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
    // The example above gives 104,33,34,102(102),106.
    text += '(' + std::to_string(computedCheck) + ")," + std::to_string(kCode128Stop);
}

}  // namespace

bool code128_values_to_text(const BarcodeState& state, std::span<const uint8_t> values, std::string& text) {
    // A stop value after the first position means that reading ran past a stop, or mistook a
    // character for one.
    if (values.empty() || std::ranges::count(values.subspan(1), kCode128Stop) > 0) return false;
    const Check check = compute_check(values);
    VK_TRACE(state, "Check Digit is %d\nCheck Total is %d\n", check.value, check.computed);
    const int debugMode = state.engine.Code128DebugMode;
    if (check.position == 0 || (debugMode < kSkipCheck && check.value != check.computed)) return false;

    if (debugMode >= kListValues) {
        list_values(values, check.computed, text);
    } else {
        // Leaves out the check value and any start values after it.
        decode_data(values.first(check.position), text);
    }
    // The text has been overwritten even when the result is false.
    return text.size() <= kMaxTextLength;
}

void code128_trace_values(const BarcodeState& state, std::span<const uint8_t> values) {
    if (values.empty()) return;
    const Check check = compute_check(values);
    VK_TRACE(state, "Check Digit is %d\nCheck Total is %d\n", check.value, check.computed);
    std::string text;
    // Without a check value the position is 0, and the empty list gives an empty text.
    decode_data(values.first(check.position), text);
    VK_TRACE(state, "Decodes to: %s\n", text.c_str());
}

const char* code128_take_type(std::string& text) {
    if (!text.starts_with(kCode128Fnc1)) return "CODE128";
    // Only the leading FNC1 goes; later ones stay in the text as bytes of 1.
    text.erase(0, 1);
    return "GS1-128";
}

}  // namespace vemrak
