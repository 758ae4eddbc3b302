/*
 * Measures one scan line's runs of bars and spaces against the known patterns, and writes the
 * pixel scale and column count of the row into the candidate. A full-size row is tried in order:
 * start pattern, then a stop pattern at each later bar, then, if none is found, the compact form.
 * A MicroPDF417 row takes its scale from its first row address, and its column count from the
 * addresses that follow or else from its width. Later steps use the module width, column width and
 * error margin set by earlier ones, so the order matters. A failed attempt can leave some of these
 * fields changed.
 */
#include "readers/pdf417/start_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/state.h"
#include "readers/pdf417/patterns.h"

namespace vemrak {
namespace {

// The start pattern is 8 1 1 1 1 1 1 3 modules wide.
using StartWidths = std::array<int, kCodewordElements>;
// A first bar of 6 modules instead of 8 makes the pattern 15 modules wide instead of 17.
constexpr int kStartBarModules = 8, kShortStartBarModules = 6, kStartSpaceModules = 3;

// Starts and ends with a bar. The first bar, 7 modules wide, decides whether the rest is compared
// at all.
constexpr std::array<int, 9> kStopPattern = {7, 1, 1, 3, 1, 1, 1, 2, 1};

// No space within a symbol is as wide as this many modules.
constexpr int kGapModules = 7;

// How wide a MicroPDF417 row of each column count may measure, in modules.
struct MicroRowWidth {
    int nColumns, narrowest, widest;
};
// For example, three columns are a row address, a codeword, a row address and a closing bar: 10 +
// 17 + 10 + 1 = 38 modules. The ranges do not overlap, so at most one entry can match.
constexpr MicroRowWidth kMicroRowWidths[] = {{3, 34, 40}, {4, 51, 57}, {6, 78, 84}, {7, 95, 101}};

int width_between(Pdf417Runs line, int first, int end) {
    return pdf417_width_of(line.subspan(first, end - first));
}

// Rounds to the nearest whole column without floating point. With columns of 34 pixels, 110 pixels
// give 254 / 68 = 3 and 120 pixels give 274 / 68 = 4.
int in_columns(const Pdf417Candidate& pdf, int pixels) {
    return (2 * pixels + pdf.columnWidth) / (2 * pdf.columnWidth);
}

// How a codeword or start pattern of a width in pixels is measured: a module and what a width may be off by.
struct ModuleScale {
    double moduleWidth;
    int errorMargin;
};

// The margin is a twentieth of the column, rounded, which is a little under a module. A column of
// 34 pixels gives modules of 2.0 pixels and a margin of 44 / 20 = 2.
ModuleScale scale_of_column(int columnWidth) {
    return {.moduleWidth = static_cast<double>(columnWidth) / kCodewordModules, .errorMargin = (columnWidth + 10) / 20};
}

bool spans_modules(ModuleScale scale, int pixels, int modules) {
    return std::fabs(pixels - modules * scale.moduleWidth) <= scale.errorMargin;
}

bool spans_modules(const Pdf417Candidate& pdf, int pixels, int modules) {
    return spans_modules(ModuleScale{.moduleWidth = pdf.moduleWidth, .errorMargin = pdf.errorMargin}, pixels, modules);
}

// The module width and margin follow from the column width, so the three are set together to stay
// in step.
void set_column_width(Pdf417Candidate& pdf, int columnWidth) {
    const ModuleScale scale = scale_of_column(columnWidth);
    pdf.columnWidth = columnWidth;
    pdf.moduleWidth = scale.moduleWidth;
    pdf.errorMargin = scale.errorMargin;
}

// Compares the runs with each other and not with a module, so ink that widens them all equally
// does no harm.
bool are_alike(const Pdf417Candidate& pdf, int a, int b, int c) {
    return std::max({a, b, c}) - std::min({a, b, c}) <= pdf.errorMargin;
}

enum class FirstBar { kFits, kNarrow, kOffMargin };

// Whether the first bar is 8 or 6 modules of the pattern's width, and if not, why.
FirstBar judge_first_bar(const StartWidths& widths) {
    if (widths[0] < kNarrowestStartBar) return FirstBar::kNarrow;
    // The eight widths together are taken as one 17-module character. At 34 pixels in all, an
    // 8-module bar may measure 14 to 18 pixels and a 6-module bar 10 to 14.
    const ModuleScale scale = scale_of_column(std::accumulate(widths.begin(), widths.end(), 0));
    const bool fits =
        spans_modules(scale, widths[0], kStartBarModules) || spans_modules(scale, widths[0], kShortStartBarModules);
    return fits ? FirstBar::kFits : FirstBar::kOffMargin;
}

void trace_unfit_first_bar(const BarcodeState& state, FirstBar judgement) {
    if (judgement == FirstBar::kNarrow) _pdf417_trace_narrow_first_bar(state);
    if (judgement == FirstBar::kOffMargin) VK_TRACE(state, "First bar is outside of error margin\n");
}

// Bars and spaces are compared in separate groups, since spread ink widens the one at the expense
// of the other.
bool _pdf417_start_test(const BarcodeState& state, const StartWidths& widths, Pdf417Candidate& pdf) {
    if (const FirstBar judgement = judge_first_bar(widths); judgement != FirstBar::kFits) {
        trace_unfit_first_bar(state, judgement);
        return false;
    }
    pdf.startWidth = std::accumulate(widths.begin(), widths.end(), 0);
    set_column_width(pdf, pdf.startWidth);
    // Where the bar fits both 6 and 8 modules, 8 wins.
    pdf.shortFirstBar = !spans_modules(pdf, widths[0], kStartBarModules);
    if (!are_alike(pdf, widths[1], widths[3], widths[5])) return false;
    VK_TRACE(state, "All white runs in start sequence OK\n");
    if (!are_alike(pdf, widths[2], widths[4], widths[6])) return false;
    VK_TRACE(state, "All black runs in start sequence OK\n");
    if (!spans_modules(pdf, widths[7], kStartSpaceModules)) return false;
    VK_TRACE(state, "Final white run is around 3 modules wide\n");
    VK_TRACE(state, "ModuleWidth = %f\n", pdf.moduleWidth);
    return true;
}

// The wide bar may be split by a gap of one pixel: `joined` takes the runs from `start` on that way.
StartWidths start_widths(Pdf417Runs line, int start, bool joined) {
    StartWidths widths;
    // When joined, the copy begins at the second piece of the bar, and the next line replaces that
    // piece with both pieces and the gap. The caller must have checked that the line has room for
    // a row.
    std::copy_n(&line[joined ? start + 2 : start], widths.size(), widths.begin());
    if (joined) widths[0] = width_between(line, start, start + 3);
    return widths;
}

// The index of the run after the start pattern, or 0.
int match_start_pattern(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf) {
    const int start = pdf.startIndex;
    if (_pdf417_start_test(state, start_widths(line, start, false), pdf)) return start + kCodewordElements;
    if (!may_join_first_bar(line, start)) return 0;
    return _pdf417_start_test(state, start_widths(line, start, true), pdf) ? start + 2 + kCodewordElements : 0;
}

int match_compact_stop(Pdf417Runs line, const Pdf417Candidate& pdf, int index) {
    if (!spans_modules(pdf, line[index], 1)) return 0;
    // The bar counts as the end when at most one run follows it, or when the space after it is at
    // least a codeword wide.
    return index + 2 >= std::ssize(line) || line[index + 1] >= pdf.columnWidth ? index + 1 : 0;
}

void trace_stop_sequence(const BarcodeState& state, Pdf417Runs line, int index) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "End sequence at %d = ", width_between(line, 0, index));
    for (size_t i = index; i < std::min(line.size(), index + kStopPattern.size()); ++i) VK_TRACE(state, "%d ", line[i]);
    VK_TRACE(state, "\n");
}

bool is_split_stop_bar(Pdf417Runs line, const Pdf417Candidate& pdf, int index) {
    // A split bar takes two runs more than a whole one, so the nine elements reach from `index` to
    // `index + 10`, and all of them must be on the line.
    return index + 10 < std::ssize(line) && line[index + 1] <= pdf.moduleWidth &&
           spans_modules(pdf, width_between(line, index, index + 3), kStopPattern[0]);
}

// Whether a compact row could end in the bar at `bar`, which begins `offset` pixels behind the start.
bool ends_compact_row(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf, int bar, int offset) {
    VK_TRACE(state, "Test that last black run (%d) was only 1 module wide\n", line[bar]);
    if (!spans_modules(pdf, line[bar], 1)) return false;

    VK_TRACE(state,
             "Make sure that the total length of the barcode is roughly divisible by the width of a character\n");
    // Counts the start pattern too, which is why `nColumns` is one less. With columns of 34
    // pixels, an offset of 138 gives 4 characters, 2 pixels off the exact 136, and so 3 columns.
    const int characters = in_columns(pdf, offset);
    if (std::abs(characters * pdf.columnWidth - offset) > std::min(pdf.errorMargin, pdf.columnWidth / 10)) return false;
    pdf.nColumns = characters - 1;
    VK_TRACE(state, "nColumns = %d\n", pdf.nColumns);
    if (pdf.nColumns <= 1) return false;

    VK_TRACE(state, "Demand at least an average of 6 runs per character\n");
    // A codeword has 8 runs. Asking for 6 leaves room for runs lost to blur, yet turns down a
    // stretch with too little detail to be a row.
    return bar + 1 - pdf.startIndex >= 6 * characters;
}

// Without a stop pattern, the first narrow bar at a whole number of characters, three or more, is taken for the end.
// That is only a guess: the left row indicator will give the true column count.
bool measure_compact_row(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf, int firstBar) {
    VK_TRACE(state, "Testing for compact version\n");
    VK_TRACE(state, "Search forward to the quiet zone from index %d, with columnWidth = %d\n", pdf.startIndex,
             pdf.columnWidth);
    const int firstOffset = width_between(line, pdf.startIndex, firstBar);
    int sum = 0;
    for (int bar = firstBar; bar < std::ssize(line); bar += 2) {
        // `sum` starts after the start pattern and takes in the current bar and space below, so
        // the offset has to be worked out first, to get the left edge of the bar.
        const int offset = firstOffset + sum;
        const bool endsLine = bar + 1 == std::ssize(line);
        const int space = endsLine ? 0 : line[bar + 1];
        sum += line[bar] + space;
        VK_TRACE(state, "%d(%d %d) ", sum, line[bar], space);

        const bool atQuietZone = endsLine || space >= kGapModules * pdf.moduleWidth;
        // Away from a quiet zone, a bar is tested only beyond three column widths and before a
        // space of at least 2 pixels.
        if (!atQuietZone && (sum <= 3 * pdf.columnWidth || space < 2)) continue;
        VK_TRACE(state, "\n");
        if (ends_compact_row(state, line, pdf, bar, offset)) {
            pdf.endX = pdf.startX + offset;
            pdf.compact = true;
            return true;
        }
        // A wide space nearer than that does not stop the search.
        if (atQuietZone && sum > 3 * pdf.columnWidth) break;
    }
    return false;
}

bool find_full_size_start(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf) {
    const int firstBar = match_start_pattern(state, line, pdf);
    if (firstBar == 0) return false;
    // The short pattern is 15 modules wide and would make the scale too small, so the first
    // codeword, 17 modules, is measured instead.
    if (pdf.shortFirstBar) set_column_width(pdf, width_between(line, firstBar, firstBar + kCodewordElements));

    // Steps of two keep `i` on bars.
    for (int i = firstBar; i < std::ssize(line); i += 2) {
        const int end = _pdf417_stop_test(state, line, pdf, i);
        if (end == 0) continue;
        VK_TRACE(state, "Found bar at least 7 modules wide\n");
        VK_TRACE(state, "Final bar is OK\n");
        pdf.nColumns = in_columns(pdf, width_between(line, firstBar, i));
        // Two row indicators and at least one data column. A stop pattern that comes too early
        // ends the attempt, and the compact form is not tried.
        if (pdf.nColumns < 3) return false;
        pdf.endX = width_between(line, 0, end);
        VK_TRACE(state, "errorMargin = %f\n", static_cast<double>(pdf.errorMargin));
        return true;
    }
    return measure_compact_row(state, line, pdf, firstBar);
}

// The column count that a row address at `index` implies, or 0: a right one ends the row, a centre one is followed by
// two codewords and the right one.
int columns_by_row_address(Pdf417Runs line, const Pdf417Candidate& pdf, int index, int columnsBefore) {
    if (index >= std::ssize(line)) return 0;
    const Pdf417Runs runs = line.subspan(index);
    if (_pdf417_read_row_address(pdf, runs, Pdf417ColumnKind::kOuterRowAddresses).value > 0) return columnsBefore + 1;
    if (_pdf417_read_row_address(pdf, runs, Pdf417ColumnKind::kCentreRowAddresses).value > 0) return columnsBefore + 4;
    return 0;
}

// The first address and codeword are two columns. An address in third place means 3 columns if it
// is a right one and 6 if it is a centre one; after a further codeword, the counts are 4 and 7.
int micro_columns_by_reading(const BarcodeState& state, Pdf417Runs line, const Pdf417Candidate& pdf) {
    const int third = pdf.startIndex + kRowAddressElements + kCodewordElements;
    if (const int nColumns = columns_by_row_address(line, pdf, third, 2)) return nColumns;
    if (_pdf417_read_codeword(state, pdf, line.subspan(third), {}).value < 0) return 0;
    return columns_by_row_address(line, pdf, third + kCodewordElements, 3);
}

int micro_columns_by_width(Pdf417Runs line, const Pdf417Candidate& pdf) {
    // Begins at the first space and moves from space to space until one is at least half a row
    // address wide.
    int end = pdf.startIndex + 1;
    while (end < std::ssize(line) && line[end] < pdf.rapWidth / 2) end += 2;
    // The steps of two can pass the end of the line.
    end = std::min(end, static_cast<int>(line.size()));
    // With a row address of 20 pixels, 110 pixels make 55 modules, hence 4 columns.
    const int modules = width_between(line, pdf.startIndex, end) * kRowAddressModules / pdf.rapWidth;
    for (const MicroRowWidth& width : kMicroRowWidths) {
        if (modules >= width.narrowest && modules <= width.widest) return width.nColumns;
    }
    return 0;
}

// A MicroPDF417 row has no start pattern: it begins with a row address and a codeword.
bool _pdf417_find_micro_start(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf) {
    const Pdf417Runs row = line.subspan(pdf.startIndex);
    pdf.rapWidth = pdf417_width_of(row.first(kRowAddressElements));
    if (pdf.rapWidth < kRowAddressElements) return false;
    set_column_width(pdf, pdf.rapWidth * kCodewordModules / kRowAddressModules);
    // Replaces the value derived from the column width, which was rounded down. A row address of
    // 21 pixels gives a column of 35 and 2.06 pixels a module, where the exact figure is 2.1.
    pdf.moduleWidth = static_cast<double>(pdf.rapWidth) / kRowAddressModules;

    const int address = _pdf417_read_row_address(pdf, row, Pdf417ColumnKind::kOuterRowAddresses).value;
    VK_TRACE(state, "Value[0] = %d\n", address);
    if (address < 0) {
        VK_TRACE(state, "Couldn't read first micro pdf417 cluster\n");
        return false;
    }
    const int codeword = _pdf417_read_codeword(state, pdf, row.subspan(kRowAddressElements), {}).value;
    VK_TRACE(state, "Value[1] = %d\n", codeword);
    if (codeword < 0) {
        VK_TRACE(state, "Couldn't read first pdf417 cluster\n");
        return false;
    }

    // Reading is tried before width, which depends on a clear gap after the symbol.
    pdf.nColumns = micro_columns_by_reading(state, line, pdf);
    VK_TRACE(state, "pdf->nColumns = %d from reading clusters on this row\n", pdf.nColumns);
    if (pdf.nColumns > 0) return true;

    VK_TRACE(state, "Try to figure out column size from distance to gap at end of barcode\n");
    pdf.nColumns = micro_columns_by_width(line, pdf);
    if (pdf.nColumns == 0) return false;
    VK_TRACE(state, "pdf->nColumns = %d from searching for gap at end of barcode\n", pdf.nColumns);
    return true;
}

}  // namespace

// Reads up to ten runs from `index`, so the line must have passed the length test of
// _pdf417_may_start_at.
bool _pdf417_first_bar_may_fit(const BarcodeState& state, Pdf417Runs line, int index) {
    const FirstBar alone = judge_first_bar(start_widths(line, index, false));
    if (alone == FirstBar::kFits) return true;
    const bool mayJoin = may_join_first_bar(line, index);
    const FirstBar joined = mayJoin ? judge_first_bar(start_widths(line, index, true)) : alone;
    // Where the joined bar fits, _pdf417_find_start tells why the bar alone did not.
    if (joined == FirstBar::kFits) return true;
    trace_unfit_first_bar(state, alone);
    if (mayJoin) trace_unfit_first_bar(state, joined);
    return false;
}

bool _pdf417_find_start(const BarcodeState& state, Pdf417Runs line, Pdf417Candidate& pdf) {
    // This comes first because the steps after it index the line without checking its length.
    if (!_pdf417_may_start_at(state, line, pdf.startIndex, pdf.micro)) return false;
    return pdf.micro ? _pdf417_find_micro_start(state, line, pdf) : find_full_size_start(state, line, pdf);
}

int _pdf417_stop_test(const BarcodeState& state, Pdf417Runs line, const Pdf417Candidate& pdf, int index) {
    const int nRuns = static_cast<int>(line.size());
    if (index >= nRuns) return 0;
    if (pdf.compact) return match_compact_stop(line, pdf, index);

    trace_stop_sequence(state, line, index);
    const bool split = !spans_modules(pdf, line[index], kStopPattern[0]);
    if (split && !is_split_stop_bar(line, pdf, index)) return 0;

    constexpr int kWhole = kStopPattern.size();
    // The first bar is already matched. `end` is the next run to compare, two further on when the
    // bar is split.
    int matched = 1, end = index + (split ? 3 : 1);
    for (; matched < kWhole && end < nRuns && spans_modules(pdf, line[end], kStopPattern[matched]); ++end) ++matched;
    // A split bar is weaker evidence, so it needs the full pattern; the shortened matches below
    // are for a whole bar.
    if (split && matched < kWhole) return 0;
    // The closing bar may have any width short of the next stop bar.
    if (matched == kWhole - 1 && end < nRuns && line[end] < kStopPattern[0] * pdf.moduleWidth) ++matched, ++end;
    VK_TRACE(state, "j = %d\n", matched);

    // The first seven elements are enough, whatever the widths of the last two.
    if (matched == kWhole || matched == kWhole - 2) return end;
    // Fewer elements will do where the rest is lost in the margin.
    const bool atMargin = end >= nRuns || line[end] >= kStartBarModules * pdf.moduleWidth;
    // Five matched elements do if the line ends there or the next run is at least 8 modules wide.
    return matched >= 5 && atMargin ? end : 0;
}

}  // namespace vemrak
