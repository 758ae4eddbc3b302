/*
 * Reads a Code 128 candidate on one row, in up to four passes that differ in how characters are
 * measured. A pass takes the module width from the start character, tests that character, then
 * gathers two lists in step, the values and their alternatives, up to a stop character, and has
 * them checked and turned into text. The row streak in the pass state carries over from one pass
 * and row to the next until code128_start_pass clears it. The short reader shares the set-up and
 * the decoding, but supplies a start value itself.
 */
#include "readers/linear/code128_decode.h"

#include <cstdlib>
#include <utility>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/code128_char.h"
#include "readers/linear/code128_start.h"
#include "readers/linear/code128_values.h"
#include "readers/linear/resync.h"

namespace vemrak {
namespace {

constexpr int kMaxSymbolChars = 510;
// Any one of three things is enough for a resync: the character reader asks for it, this many
// characters are already read, or the streak of rows is long enough.
constexpr int kMinCharsForResync = 6;
constexpr int kMinRowStreakForResync = 6;
constexpr int kRetrySearchLevel = 2;
constexpr int kMaxCharWidthForRetry = 44;  // four pixels a module: above that, the first pass reads what can be read
constexpr double kMaxFinalBarModules = 3.5;
constexpr double kShortQuietModules = 6;

// 3 3 2 1 1 1 and 1 3 4 1 1 1, one module away from the stop character's 2 3 3 1 1 1.
constexpr bool resembles_stop(int value) {
    return value == 59 || value == 79;
}

// The outcome steers the retries. kNoStart in the first pass ends them, while kNotRead and
// kDecodeFailed allow them. Only kDecodeFailed, where the symbol was framed but no list gave a
// valid text, opens the way to the adjusting pass.
enum class PassOutcome { kNoStart, kNotRead, kDecodeFailed, kReported };

struct PassMode {
    bool ratioOnly = false;
    bool adjustMode = false;
};

void set_up(const BarcodeState& state, Code128BarInfo& info, const Candidate& candidate, PassMode mode) {
    resync_init(state, info, candidate);
    info.elementsPerChar = info.runsPerChar = kCode128Elements;
    info.readCharFunc = code128_read_char;
    info.ratioOnly = mode.ratioOnly;
    info.adjustMode = mode.adjustMode;
    // The first six runs give the module width: 22 pixels over 11 modules make a unit of 2. For
    // code128_decode this sum comes before any test of the line's length, so the runs just past
    // its end must be readable.
    info.prevCharWidth = sum_runs(info.runs + info.index, kCode128Elements);
    info.avgCharWidth = static_cast<float>(info.prevCharWidth);
    info.unit = static_cast<double>(info.prevCharWidth) / kCode128Modules;
}

// Appends `charValue` and moves to the next character.
void append_char(Code128BarInfo& info, int alternative) {
    // Without an alternative the value goes into both lists. They stay equally long, and position
    // i is the same character in each, which decode_with_substitutions depends on.
    store_char(info, info.charValue, alternative == kNoChar ? info.charValue : alternative);
    info.lastValue = info.charValue;
    info.lastElementWidth = info.runs[info.index + kCode128Elements - 1];
    info.prevCharWidth = info.charWidth;
    info.index += kCode128Elements;
    advance_end(info);
}

std::optional<Code128Start> test_start(BarcodeState& state, const Code128BarInfo& info) {
    const Run* r = info.runs + info.index;
    VK_TRACE(state, "Start of code128 check, index is %d, length is %d, runs are %d %d %d %d\n", info.index, info.nRuns,
             r[0], r[1], r[2], r[3]);
    VK_TRACE(state, "pBarcodeState->runningRetest = %d\n", state.pass.runningRetest);
    const auto start = code128_basic_tests(state, line_of(info), info.symbolRuns, info.index, StartRules::kOwnReader);
    if (start) {
        VK_TRACE(state, "results[3] = {%d,%d,%d}\n", start->mayBe[0], start->mayBe[1], start->mayBe[2]);
        VK_TRACE(state, "Passed basic tests, warning = %d\n", start->warning);
    } else if (!state.pass.runningRetest && !fits_code128(info.symbolRuns) &&
               code128_basic_tests(state, line_of(info), info.symbolRuns, info.index + 2, StartRules::kOwnReader)) {
        // The candidate fails here but would pass one bar further on, so a retest is requested.
        // With 27 runs, for example, two stray ones may stand before a symbol of 25. A candidate
        // that already fits is not shifted, and a running retest does not ask for another.
        state.pass.retestMask |= kCode128Bit;
    }
    return start;
}

// The first bar should be twice the first space.
int shape_hint(int bar, int space) {
    // A bar of 4 and a space of 2 give 0. With 4 and 4 the bar is too thin (5.2 > 4) and the hint
    // is +1; with 5 and 2 it is too thick (4.6 < 5) and the hint is -1.
    return 1.3 * space > bar ? +1 : 2.3 * space < bar ? -1 : 0;
}

bool read_start_char(BarcodeState& state, Code128BarInfo& info, const Code128Start& start) {
    info.charValue = code128_read_char(state, info, info.index);
    VK_TRACE(state, "Start character %d or %d\n", info.charValue, info.altChar);
    if (info.charValue == kNoChar) return false;
    if (info.altChar == kNoChar) {
        VK_TRACE(state, "(barInfo->c128.alt_ch < START_A) || (barInfo->c128.alt_ch > START_C)\n");
    }
    // The value read must agree with the coarse comparison of widths made in test_start. The
    // subtraction stays within the three entries because the reader gives only start values for
    // the first character.
    if (!start.mayBe[info.charValue - kCode128StartA]) {
        VK_TRACE(state, "results[ch - START_A] == 0\n");
        return false;
    }
    if (info.ratioOnly) info.shapeHint = shape_hint(info.runs[info.index], info.runs[info.index + 1]);
    append_char(info, info.altChar);
    return true;
}

bool read_next_char(BarcodeState& state, Code128BarInfo& info) {
    info.charValue = code128_read_char(state, info, info.index);
    if (info.charValue == kNoChar) {
        VK_TRACE(state, "Needs resync = %d, barInfo->count = %d\n", info.resyncWanted, info.charsRead);
        const bool worthResync = info.resyncWanted || info.charsRead >= kMinCharsForResync ||
                                 state.pass.code128RowStreak >= kMinRowStreakForResync;
        // When resync returns true, the loop goes on as if the character had been read normally.
        if (!worthResync || !resync(state, info)) return false;
    }
    VK_TRACE(state, "ch =  %d, alt_ch = %d\n", info.charValue, info.altChar);
    return true;
}

// Whether a final bar and a quiet zone, perhaps with a speck in it, follow the character at `index`.
bool ends_symbol(const Code128BarInfo& info) {
    const int finalBar = info.index + kCode128Elements;
    // Only an upper limit is set: at a unit of 2 pixels the final bar may be up to 7 wide, though
    // two modules are 4.
    if (info.runs[finalBar] > kMaxFinalBarModules * info.unit) return false;
    for (int after = finalBar + 1; after <= finalBar + 3; ++after) {
        if (width_on_line(info.runs, info.nRuns, after) >= info.quietWidth) return true;
    }
    return false;
}

// Reads the data and check values. Leaves `index` at the character after them, and that in `charValue` and `altChar`.
void read_to_stop(BarcodeState& state, Code128BarInfo& info, bool useAlternatives) {
    while (read_next_char(state, info)) {
        // If value and alternative are both the stop, reading ends at once and code128_check looks
        // at what follows. If only one is, a final bar and quiet zone must confirm it. Otherwise
        // it is stored like data, and code128_values_to_text refuses a list that contains it.
        const int stops = (info.charValue == kCode128Stop) + (info.altChar == kCode128Stop);
        if (stops == 2 || (stops == 1 && ends_symbol(info)) || info.charsRead == kMaxSymbolChars) return;
        append_char(info, useAlternatives ? info.altChar : info.charValue);
    }
    // Reached only when a character could not be read. The start value is stored by then, so the
    // list is not empty. A last value one module away from the stop is taken to be the stop.
    if (resembles_stop(chars_read(info).back())) {
        // The count and the index step back together, so that the index is on the stop character
        // again, where ends_symbol and report expect it.
        --info.charsRead;
        info.index -= kCode128Elements;
        info.charValue = kCode128Stop;
    }
}

void count_row_streak(Pass& pass, int row) {
    // A repeated row counts as well as a neighbouring one. After row 9 with a streak of 0, the
    // rows 10, 11, 11 and 13 give 1, 2, 3 and 0.
    pass.code128RowStreak = std::abs(row - pass.code128LastRow) <= 1 ? pass.code128RowStreak + 1 : 0;
    pass.code128LastRow = row;
}

// Tries the values with one alternative among them, and the alternatives with one value.
bool decode_with_substitutions(const BarcodeState& state, Code128BarInfo& info, std::string& text) {
    for (int i = 0; i < info.charsRead; ++i) {
        if (info.text[i] == info.altText[i]) continue;
        // Each swap makes two mixes: the values with one alternative, and the reverse. Three
        // disagreements give six mixes, which with the two whole lists are all eight combinations;
        // from four on, some stay untried. A swap that does not help is undone before the next.
        std::swap(info.text[i], info.altText[i]);
        if (code128_values_to_text(state, chars_read(info), text) ||
            code128_values_to_text(state, alternatives_read(info), text)) {
            VK_TRACE(state, "Match for barcode %s\n", text.c_str());
            return true;
        }
        std::swap(info.text[i], info.altText[i]);
    }
    return false;
}

// The alternatives count only if they, too, ended in the stop character.
bool decode_values(const BarcodeState& state, Code128BarInfo& info, std::string& text) {
    if (code128_values_to_text(state, chars_read(info), text)) {
        VK_TRACE(state, "barcode buffer matches straight off\n");
        return true;
    }
    if (info.altChar != kCode128Stop) return false;
    if (code128_values_to_text(state, alternatives_read(info), text)) {
        VK_TRACE(state, "alt_barcode buffer matches straight off\n");
        return true;
    }
    // Mixing takes from both lists, so it is tried only if both ended in the stop character.
    return info.charValue == kCode128Stop && decode_with_substitutions(state, info, text);
}

void report(BarcodeState& state, Code128BarInfo& info, const Candidate& candidate, std::string& text) {
    VK_TRACE(state, "Barcode found is <%s>\n", text.c_str());
    // The index is on the stop character and moves past its seven elements, but halts early at a
    // run wider than the quiet zone.
    const int end = info.index + kCode128Elements + 1;
    while (info.index < end && info.runs[info.index] <= info.quietWidth) ++info.index;
    advance_end(info);
    state.pass.barEnd = last_run_of_symbol(candidate, info);
    if (state.pass.runningRetest || info.adjustMode) info.flags |= kDoubtful;
    // This must come before the text is handed on, because it removes a leading FNC1 from it.
    const char* type = code128_take_type(text);
    _vk_add_1d_bar_code(state, text, type, info.lhsRow, candidate.row, info.startPos, info.iEnd, info.flags);
}

PassOutcome code128_check(BarcodeState& state, const Candidate& candidate, PassMode mode) {
    Code128BarInfo info;
    set_up(state, info, candidate, mode);
    const auto start = test_start(state, info);
    if (!start || !read_start_char(state, info, *start)) return PassOutcome::kNoStart;

    read_to_stop(state, info, !start->warning);
    // Counted after reading, so a pass is judged by the streak before it. Rows without a start
    // character do not reach this line and leave the streak as it was.
    count_row_streak(state.pass, candidate.row);
    if (info.charsRead < 2) return PassOutcome::kNotRead;
    // Reading broke off at an unreadable character or at the length limit. What was read is added
    // as UNREAD, and the outcome still permits a retry.
    if (info.charValue != kCode128Stop && info.altChar != kCode128Stop) {
        _vk_add_1d_bar_code(state, text_read(info), "UNREAD", info.lhsRow, info.rhsRow, info.startPos, info.iEnd,
                            kUnread);
        return PassOutcome::kNotRead;
    }
    // Needed even after read_to_stop, which does not look beyond the stop character when value and
    // alternative agree on it.
    if (!ends_symbol(info)) return PassOutcome::kNotRead;

    std::string text;
    if (!decode_values(state, info, text)) return PassOutcome::kDecodeFailed;
    report(state, info, candidate, text);
    return PassOutcome::kReported;
}

bool worth_retrying(const BarcodeState& state, const Candidate& candidate) {
    const int level = state.settings->Code128SearchLevel;
    if (state.settings->UseOldCode128Algorithm || level < kRetrySearchLevel) return false;
    // From the thorough level on, every failure after a start is retried. At level 2 the
    // characters must be small and the page still without a find. The old algorithm gets no retry,
    // as its first pass was already by ratio only.
    if (level >= kThoroughSearchLevel) return true;
    const int charWidth = sum_runs(candidate.runs + candidate.index, kCode128Elements);
    return charWidth <= kMaxCharWidthForRetry && found_count_on_page(state) == 0;
}

// A two-module bar closes the symbol, and quiet zones stand on both sides.
bool has_short_frame(const Code128BarInfo& info) {
    if (info.index >= info.nRuns) return false;
    const int finalBar = info.runs[info.index];
    // The limits are cut to whole pixels: a unit of 3 admits 4 to 7.
    if (finalBar < static_cast<int>(1.5 * info.unit) || finalBar > static_cast<int>(2.5 * info.unit)) return false;
    const double quietWidth = kShortQuietModules * info.unit;
    // With fewer than two runs before the symbol, the left quiet zone is not measured.
    return width_on_line(info.runs, info.nRuns, info.index + 1) >= quietWidth &&
           (info.symbolStart < 2 || info.runs[info.symbolStart - 1] >= quietWidth);
}

}  // namespace

void code128_start_pass(BarcodeState& state) {
    state.pass.code128LastRow = state.pass.code128RowStreak = 0;
}

bool code128_streaks_agree(Pass a, Pass b, int row) {
    // The streak is tested before it is counted on that row, and from then on it grows or falls to 0 alike.
    if ((a.code128RowStreak >= kMinRowStreakForResync) != (b.code128RowStreak >= kMinRowStreakForResync)) return false;
    // Both passes are copies, so the caller's streaks stay unchanged. Streaks of 2 and 3 that both
    // ended on row 9 differ on row 10, as 3 and 4, but agree on row 20, where both fall to 0.
    count_row_streak(a, row);
    count_row_streak(b, row);
    return a.code128RowStreak == b.code128RowStreak;
}

int code128_decode(BarcodeState& state, const Candidate& candidate) {
    PassOutcome outcome = code128_check(state, candidate, {.ratioOnly = state.settings->UseOldCode128Algorithm != 0});
    if (outcome == PassOutcome::kReported) return 1;
    if (outcome == PassOutcome::kNoStart || !worth_retrying(state, candidate)) return 0;

    // Each pass lengthens the row streak, so the second of these may resynchronise where the first did not.
    bool decodeFailed = outcome == PassOutcome::kDecodeFailed;
    // With a streak of 4 from the row above, the first pass leaves 5 and the first retry 6, so the
    // second retry reaches the limit for a resync.
    for (int retry = 0; retry < 2; ++retry) {
        outcome = code128_check(state, candidate, {.ratioOnly = true});
        if (outcome == PassOutcome::kReported) return 1;
        decodeFailed |= outcome == PassOutcome::kDecodeFailed;
    }
    // Padding is tried last, and only if some pass found a framed symbol whose values did not
    // decode.
    return decodeFailed && code128_check(state, candidate, {.adjustMode = true}) == PassOutcome::kReported;
}

int shortcode128_check(BarcodeState& state, const Candidate& candidate) {
    VK_TRACE(state, "Start of short code128 check, index is %d, length is %d\n", candidate.index, candidate.nRuns);
    if (candidate.index + kCode128Elements + 1 >= candidate.nRuns) return 0;
    Code128BarInfo info;
    set_up(state, info, candidate, {.ratioOnly = state.settings->UseOldCode128Algorithm != 0});

    // The value 0 adds nothing to the check sum and selects Code Set C. The characters 12, 34 and
    // 80 thus read as 1234, since 12 + 2 * 34 = 80.
    store_char(info, kShortCode128Start, kShortCode128Start);
    // The limit lets one character too many be read, so that a longer run of characters is turned
    // down below and not cut to three.
    while (info.charsRead <= 1 + kShortCode128MaxChars) {
        info.charValue = code128_read_char(state, info, info.index);
        VK_TRACE(state, "ch =  %d, alt_ch = %d\n", info.charValue, info.altChar);
        if (info.charValue == kNoChar || info.charValue == kCode128Stop) break;
        append_char(info, info.altChar);
    }
    const int count = info.charsRead - 1;
    if (count < kShortCode128MinChars || count > kShortCode128MaxChars || !has_short_frame(info)) return 0;
    if (info.text[1] == 0 && info.text[2] == 0) return 0;  // evenly spaced stripes read as zeros, with a valid check

    std::string text;
    if (!decode_values(state, info, text)) return 0;
    VK_TRACE(state, "Barcode found is <%s>\n", text.c_str());
    // The index is on the closing bar, whose width is added to the end.
    _vk_add_row_bar_code(state, text, "SHORTCODE128", candidate.row, info.startPos, info.iEnd + info.runs[info.index]);
    return 1;
}

}  // namespace vemrak
