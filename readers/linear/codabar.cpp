#include "readers/linear/codabar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/resync.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

constexpr int kElements = 7;
constexpr int kCharRuns = kElements + 1;  // with the gap
constexpr int kMaxWidthRatio = 10;
constexpr int kResyncChars = 3;

// EN 798. A set bit is a wide element, and the first element is the highest bit.
constexpr std::string_view kTwoWideChars = "0123456789-$";
constexpr uint8_t kTwoWideMasks[] = {0b0000011, 0b0000110, 0b0001001, 0b1100000, 0b0010010, 0b1000010,
                                     0b0100001, 0b0100100, 0b0110000, 0b1001000, 0b0001100, 0b0011000};
constexpr std::string_view kThreeWideChars = ":/.+";
constexpr uint8_t kThreeWideMasks[] = {0b1000101, 0b1010001, 0b1010100, 0b0010101};
constexpr std::string_view kStartChars = "abcd";
constexpr std::string_view kStopChars = "tn*e";
constexpr uint8_t kStartStopMasks[] = {0b0011010, 0b0101001, 0b0001011, 0b0001110};

enum class Mode {
    kStart,
    kData,
    kStop,
    kDataOrStop,  // to find the stop on another line, by way of the characters before it
};

// The values of ShowCodabarStartStop.
enum StartStopStyle { kHidden = 0, kAsRead = 1, kUpperCase = 2, kLettersAToD = 3 };

struct CodabarInfo : BarInfo {
    Mode codabarMode = Mode::kStart;
    int minElement = 0, maxElement = 0;
};

// The masks of the character if it has three wide elements and if it has two; 0 where none stand out.
struct Masks {
    int threeWide = 0;
    int twoWide = 0;
};

// The numbers of every other element from `first`, widest first; of equal widths the earlier one.
template <size_t N>
std::array<int, N> rank_by_width(const Run* runs, int first) {
    std::array<int, N> ranked{};
    for (int count = 0; count < static_cast<int>(N); ++count) {
        const int element = first + 2 * count;
        int place = count;
        for (; place > 0 && runs[ranked[place - 1]] < runs[element]; --place) ranked[place] = ranked[place - 1];
        ranked[place] = element;
    }
    return ranked;
}

// EN 798 makes a wide element at least twice a narrow one, and a character at most 13 narrow ones wide. So a wide
// element is wider than a narrow one of its colour by a module at the least, and by a third of one after print, scan
// and a slant; one only just wider is the edge of a letter.
constexpr int kMostModulesPerChar = 13;

int wide_margin(const Run* runs) {
    return sum_runs(runs, kElements) / (3 * kMostModulesPerChar);
}

Masks codabar_classify(const Run* runs) {
    const auto bars = rank_by_width<4>(runs, 0);
    const auto spaces = rank_by_width<3>(runs, 1);
    const auto bit = [](int element) { return 1 << (kElements - 1 - element); };
    const int margin = wide_margin(runs);
    const auto ifWider = [=](int wide, int narrow, int mask) { return runs[wide] > runs[narrow] + margin ? mask : 0; };

    if (runs[spaces[0]] < runs[bars[1]]) {
        const int twoBars = bit(bars[0]) | bit(bars[1]);
        return {.threeWide = ifWider(bars[2], bars[3], twoBars | bit(bars[2])),
                .twoWide = ifWider(bars[1], bars[2], twoBars)};
    }
    // A start or stop character has one wide bar: one as wide as the widest makes none stand out.
    const int barAndSpace = bit(bars[0]) | bit(spaces[0]);
    return {.threeWide = ifWider(bars[0], bars[1], ifWider(spaces[1], spaces[2], barAndSpace | bit(spaces[1]))),
            .twoWide = ifWider(bars[0], bars[1], barAndSpace)};
}

int look_up(std::span<const uint8_t> masks, std::string_view characters, int mask) {
    const auto match = std::ranges::find(masks, mask);
    return match == masks.end() ? kNoChar : characters[match - masks.begin()];
}

int data_char(const Masks& masks) {
    const int threeWide = look_up(kThreeWideMasks, kThreeWideChars, masks.threeWide);
    return threeWide >= 0 ? threeWide : look_up(kTwoWideMasks, kTwoWideChars, masks.twoWide);
}

bool has_fitting_widths(const BarcodeState& state, CodabarInfo& info, const Run* runs) {
    const auto [narrowest, widest] = std::ranges::minmax(std::span(runs, kElements));
    if (narrowest == 0 || widest > kMaxWidthRatio * narrowest) return false;
    info.charWidth = sum_runs(runs, kElements);
    const int64_t variance = int64_t{info.prevCharWidth} * state.settings->CodabarMaxVariance / 100 + 1;
    return std::abs(info.charWidth - info.prevCharWidth) <= variance && narrowest >= info.minElement &&
           widest <= info.maxElement;
}

// A stop can pass for a digit. What follows tells them apart, or two symbols side by side would be read as one.
bool is_followed_by_char(const CodabarInfo& info, int index) {
    return index + kCharRuns + kElements <= info.nRuns && info.runs[index + kElements] <= info.maxElement;
}

// Every start and stop character has one, wider than three of its bars. Ranks alone would also find such characters in
// symbols of many element widths.
bool has_wide_second_space(const Run* runs) {
    return (runs[0] < runs[3]) + (runs[2] < runs[3]) + (runs[4] < runs[3]) + (runs[6] < runs[3]) >= 3;
}

int codabar_match_char(BarcodeState& state, BarInfo& base, int index) {
    auto& info = static_cast<CodabarInfo&>(base);
    Mode mode = info.codabarMode;
    if (mode == Mode::kDataOrStop) mode = is_followed_by_char(info, index) ? Mode::kData : Mode::kStop;
    if (mode == Mode::kStop ? index + kElements > info.nRuns : !is_followed_by_char(info, index)) return kNoChar;
    const Run* runs = info.runs + index;
    if (!has_fitting_widths(state, info, runs)) return kNoChar;

    const Masks masks = codabar_classify(runs);
    VK_TRACE(state, "ch = %X, alt_ch = %X\n", masks.threeWide << 2, masks.twoWide << 2);
    trace_numbers(state, "Runs ", runs, kElements);
    if (mode == Mode::kData) return data_char(masks);
    if (!has_wide_second_space(runs)) return kNoChar;
    return look_up(kStartStopMasks, mode == Mode::kStart ? kStartChars : kStopChars, masks.threeWide);
}

// Whether `bar` is wider than the three other bars by the margin, and the widest space no narrower than the next bar:
// then codabar_classify takes it for the one wide bar of a start or stop.
bool stands_out(Run bar, Run widestSpace, Run a, Run b, Run c, int margin) {
    const Run nextBar = std::max({a, b, c});
    return bar > nextBar + margin && widestSpace >= nextBar;
}

// Whether spaces `a` and `b` are both wider than space `c` by the margin, so that they are the two wide ones.
bool are_wide_spaces(const Run* runs, int a, int b, int c, int margin) {
    return std::min(runs[a], runs[b]) > runs[c] + margin;
}

int widest_of_start(const Candidate& candidate) {
    return std::ranges::max(std::span(candidate.runs + candidate.index, kElements));
}

// The first space of B is wide too, so it may be a little wider than the second.
// The proportions come last, as they cost the most.
bool has_start(const Run* runs) {
    if (runs[3] < runs[0] - 1 || !has_wide_second_space(runs)) return false;
    const auto [narrowest, widest] = std::ranges::minmax(std::span(runs, kElements));
    return widest <= kMaxWidthRatio * narrowest && (2 * runs[1] <= 3 * runs[3] || runs[1] <= runs[5]);
}

// Codabar has no check character, and stretches of other symbols read as Codabar when the spaces around them pass for
// quiet zones. Before a real symbol the margin is much wider than any element.
bool has_margin_before(const BarcodeState& state, const Candidate& candidate) {
    return state.settings->QuietZoneSize == 1 || candidate.index == 1 ||
           candidate.runs[candidate.index - 1] >= 2 * widest_of_start(candidate);
}

void set_up(const BarcodeState& state, const Candidate& candidate, CodabarInfo& info) {
    info.elementsPerChar = kElements;
    info.runsPerChar = kCharRuns;
    info.readCharFunc = codabar_match_char;
    resync_init(state, info, candidate, kResyncChars);
    info.charWidth = sum_runs(candidate.runs + candidate.index, kElements);
    info.avgCharWidth = static_cast<float>(info.charWidth);

    const int widest = widest_of_start(candidate);
    info.minElement = widest / 5 < 5 ? 1 : widest / 5;
    info.maxElement = 2 * widest;
    VK_TRACE(state, "Min = %d, Max = %d\nCheck for barcode\n", info.minElement, info.maxElement);
    VK_TRACE(state, "Next runs length = %d.... ", info.nRuns - info.index);
    trace_numbers(state, "", info.runs + info.index, kElements);
}

void append(const BarcodeState& state, CodabarInfo& info, int character, int runCount) {
    VK_TRACE(state, "Found char %c\n", character);
    store_char(info, character);
    info.index += runCount;
    advance_end(info);
}

// Reads the start and the data characters. The start is not among those that a resynchronisation looks for.
void read_characters(BarcodeState& state, CodabarInfo& info) {
    while (info.charsRead < kMaxChars - 1) {
        info.prevCharWidth = info.charWidth;
        int character = codabar_match_char(state, info, info.index);
        if (character < 0 && info.charsRead > kResyncChars && resync(state, info)) character = info.charValue;
        if (character < 0) break;
        append(state, info, character, kCharRuns);
        info.codabarMode = Mode::kData;
    }
    VK_TRACE(state, "Count is %d\n", info.charsRead);
}

// Takes the last character back if it is a stop that was read as a digit.
int reread_last_as_stop(BarcodeState& state, CodabarInfo& info) {
    if (info.index < kCharRuns) return kNoChar;
    const int stop = codabar_match_char(state, info, info.index - kCharRuns);
    if (stop < 0) return kNoChar;
    --info.charsRead;
    info.index -= kCharRuns;
    advance_end(info);
    return stop;
}

// Leaves `index` and `iEnd` at the space after the stop.
bool read_stop(BarcodeState& state, CodabarInfo& info) {
    info.codabarMode = Mode::kStop;
    int stop = codabar_match_char(state, info, info.index);
    if (stop < 0) stop = reread_last_as_stop(state, info);
    info.codabarMode = Mode::kDataOrStop;
    if (stop < 0 && resync(state, info)) stop = info.charValue;
    if (stop < 0 || kStopChars.find(static_cast<char>(stop)) == std::string_view::npos) return false;
    append(state, info, stop, kElements);
    return true;
}

std::string styled(std::string text, int style) {
    if (style == kHidden) return text.substr(1, text.size() - 2);
    if (style == kLettersAToD) text.back() = kStartChars[kStopChars.find(text.back())];
    if (style == kUpperCase || style == kLettersAToD) {
        for (char* letter : {&text.front(), &text.back()}) {
            if (*letter >= 'a') *letter = static_cast<char>(*letter - 'a' + 'A');
        }
    }
    return text;
}

// Apart from codabar_read, so that the many candidates turned away there do not pay for setting up this record.
[[gnu::noinline]] int read_symbol(BarcodeState& state, const Candidate& candidate) {
    CodabarInfo info;
    set_up(state, candidate, info);
    read_characters(state, info);
    if (info.charsRead == 0) return 0;
    if (!read_stop(state, info)) return 1;

    if (info.iEnd >= state.pass.lineLength) return 0;  // the edge of the page may have cut the stop
    const int margin = width_on_line(info.runs, info.nRuns, info.index);
    if (margin < info.quietWidth) return 1;
    if (state.settings->QuietZoneSize != 1 && margin <= widest_of_start(candidate)) return 0;
    if (info.charsRead < std::max(0, int{state.settings->MinLength}) + 2) return 1;

    const std::string text = styled(std::string(text_read(info)), state.settings->ShowCodabarStartStop);
    _vk_add_1d_bar_code(state, text, "CODABAR", info.lhsRow, info.rhsRow, info.startPos, info.iEnd, info.flags);
    state.pass.barEnd = last_run_of_symbol(candidate, info);
    return 1;
}

// Out of line, so that codabar_read needs no registers of its own for the many candidates that fail has_start.
[[gnu::noinline]] int read_after_start(BarcodeState& state, const Candidate& candidate) {
    if (!has_margin_before(state, candidate)) return 0;
    // A read whose start fails comes to nothing, and only the trace would show its steps.
    if (!state.trace.stream && !may_be_codabar_start(candidate.runs + candidate.index)) return 0;
    return read_symbol(state, candidate);
}

}  // namespace

int codabar_start_char(const Run* runs) {
    if (!has_wide_second_space(runs)) return kNoChar;
    return look_up(kStartStopMasks, kStartChars, codabar_classify(runs).threeWide);
}

// The four start characters as codabar_classify sees them: a wide bar other than the first, the fourth and sixth
// element wide, or with the last bar wide the second and fourth element instead.
bool may_be_codabar_start(const Run* runs) {
    if (!has_wide_second_space(runs)) return false;
    const Run first = runs[0], second = runs[2], third = runs[4], last = runs[6];
    const Run widestSpace = std::max({runs[1], runs[3], runs[5]});
    const int margin = wide_margin(runs);
    if (stands_out(last, widestSpace, first, second, third, margin)) {
        return are_wide_spaces(runs, 3, 5, 1, margin) || are_wide_spaces(runs, 1, 3, 5, margin);
    }
    return (stands_out(second, widestSpace, first, third, last, margin) ||
            stands_out(third, widestSpace, first, second, last, margin)) &&
           are_wide_spaces(runs, 3, 5, 1, margin);
}

int codabar_read(BarcodeState& state, const Candidate& candidate) {
    static_assert(kCodabarMinSymbolRuns == 2 * kCharRuns + kElements);
    if (candidate.symbolRuns < kCodabarMinSymbolRuns) return 0;
    VK_TRACE(state, "Start of Codabar\n");
    if (!has_start(candidate.runs + candidate.index)) return 0;
    return read_after_start(state, candidate);
}

}  // namespace vemrak
