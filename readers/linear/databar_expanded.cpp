// DataBar Expanded and Expanded Stacked: up to 11 finders, each between a pair of characters.
#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/time_out.h"
#include "readers/linear/databar_variants.h"
#include "readers/linear/gs1.h"

namespace vemrak {
namespace {

constexpr int kCharacterRuns = 8;
constexpr int kFinderRuns = 5;
constexpr int kPairRuns = 2 * kCharacterRuns + kFinderRuns;
constexpr int kChecksumModulus = 211;
constexpr int kMinCharacters = 4;

// A finder's code is its letter followed by 1 if it is printed forwards, by 2 if it is reversed.
constexpr int kFinderA1 = 0xA1;
constexpr int kNextFinderLetter = 0x10;

// Finders A to F, by the modules in their first two elements and in their second and third.
struct FinderPattern {
    int firstPair, secondPair;

    bool operator==(const FinderPattern&) const = default;
};
constexpr FinderPattern kFinders[] = {{9, 12}, {9, 10}, {7, 10}, {5, 10}, {8, 11}, {4, 11}};

// ISO/IEC 24724: the finders of a symbol that has 2, 3, ... 11 of them.
constexpr std::array<int, kMaxExpandedFinders> kFinderSequences[] = {
    {0xA1, 0xA2},
    {0xA1, 0xB2, 0xB1},
    {0xA1, 0xC2, 0xB1, 0xD2},
    {0xA1, 0xE2, 0xB1, 0xD2, 0xC1},
    {0xA1, 0xE2, 0xB1, 0xD2, 0xD1, 0xF2},
    {0xA1, 0xE2, 0xB1, 0xD2, 0xE1, 0xF2, 0xF1},
    {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xD2},
    {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xE2, 0xE1},
    {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xE2, 0xF1, 0xF2},
    {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xD2, 0xD1, 0xE2, 0xE1, 0xF2, 0xF1},
};

struct Finder {
    const Run* runs = nullptr;
    int code = 0;
    int width = 0;  // pixels in the 14 modules that identified it
};

constexpr bool is_reversed(int finderCode) {
    return finderCode % kNextFinderLetter == 2;
}

constexpr int kFinderModules = 14;

// The four elements of a finder that identify it, in the order read.
[[gnu::always_inline]] inline Elements<4> finder_widths(const Run* runs, bool reversed) {
    return reversed ? take_widths<4>(runs + kFinderRuns - 1, kBackwards) : take_widths<4>(runs, kForwards);
}

// The quick test for a finder: both its pairs round into the span of the table. match_finder finds none where this
// fails, and a line without widths fails it too.
bool may_match_finder(const Run* runs, bool reversed) {
    constexpr auto kFirst = std::ranges::minmax(kFinders, {}, &FinderPattern::firstPair);
    constexpr auto kSecond = std::ranges::minmax(kFinders, {}, &FinderPattern::secondPair);
    const auto widths = finder_widths(runs, reversed);
    const int total = widths[0] + widths[1] + widths[2] + widths[3];
    return rounds_within(widths[0] + widths[1], total, kFinderModules, kFirst.min.firstPair, kFirst.max.firstPair) &&
           rounds_within(widths[1] + widths[2], total, kFinderModules, kSecond.min.secondPair, kSecond.max.secondPair);
}

std::optional<Finder> match_finder(const Run* runs, bool reversed) {
    const auto widths = finder_widths(runs, reversed);
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total == 0) return std::nullopt;
    const FinderPattern pattern = {.firstPair = rounded_modules(widths[0] + widths[1], total, kFinderModules),
                                   .secondPair = rounded_modules(widths[1] + widths[2], total, kFinderModules)};
    const auto* match = std::ranges::find(kFinders, pattern);
    if (match == std::end(kFinders)) return std::nullopt;
    const int letter = static_cast<int>(match - kFinders);
    return Finder{.runs = runs, .code = kFinderA1 + letter * kNextFinderLetter + (reversed ? 1 : 0), .width = total};
}

// A forward finder begins with a space and a reversed one with a bar. That tells a row from its mirror image, whose
// characters would decode just as well.
std::optional<Finder> _databar_expanded_finder(const Candidate& candidate, int index) {
    return match_finder(candidate.runs + index, index % 2 == 1);
}

// Both characters of a pair are read towards the finder: the left one forwards, the right one backwards.
DatabarCharacter _databar_char_decode_expanded(const Finder& finder, ReadDirection direction) {
    const bool left = direction == kForwards;
    const Run* first = left ? finder.runs - kCharacterRuns : finder.runs + kFinderRuns + kCharacterRuns - 1;
    const auto widths = take_widths<kCharacterRuns>(first, direction);
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (30 * total < 31 * finder.width || 30 * total > 39 * finder.width) return {};

    Elements<kCharacterRuns - 2> distances;
    similar_edge_distances(widths, kExpandedCharacter.modules, distances);
    Elements<kCharacterRuns> elements;
    if (!_databar_elements(kExpandedCharacter, distances, elements)) return {};

    // The weights run through the places A1 right, A2 left, A2 right, B1 left, ... A1 left is the check character.
    const int letter = (finder.code - kFinderA1) / kNextFinderLetter;
    const int place = 4 * letter + (is_reversed(finder.code) ? 2 : 0) + (left ? 0 : 1) - 1;
    return {.value = databar_character_value(kExpandedCharacter, elements),
            .checksumPart = place < 0 ? 0 : databar_checksum_part(elements, place * kCharacterRuns, kChecksumModulus)};
}

// Appends the left or the right character of `finder` to the record. `reader` names the caller in the trace.
bool read_character(const BarcodeState& state, const char* reader, const Finder& finder, ReadDirection direction,
                    ExpandedRecord& record) {
    const char* side = direction == kForwards ? "left" : "right";
    VK_TRACE(state, "databar: %s: decode %s character\n", reader, side);
    const DatabarCharacter character = _databar_char_decode_expanded(finder, direction);
    if (character.value < 0) {
        VK_TRACE(state, "databar: %s: could not decode %s character\n", reader, side);
        return false;
    }
    VK_TRACE(state, "databar: %s: %s character = %d\n", reader, side, character.value);
    record.characters[record.characterCount++] = character;
    return true;
}

std::optional<int> announced_characters(const BarcodeState& state, const char* reader, const ExpandedRecord& record) {
    const std::optional<int> count = databar_expanded_character_count(record.characters[0].value);
    if (!count) VK_TRACE(state, "databar: %s: symbol character count out of range\n", reader);
    return count;
}

constexpr int finders_for(int characterCount) {
    return (characterCount + 1) / 2;
}

static_assert(std::size(kFinderSequences) == finders_for(kMaxExpandedCharacters) - finders_for(kMinCharacters) + 1);

const std::array<int, kMaxExpandedFinders>& finder_sequence(int characterCount) {
    return kFinderSequences[finders_for(characterCount) - finders_for(kMinCharacters)];
}

constexpr int element_count(int characterCount) {
    return kFinderRuns * finders_for(characterCount) + kCharacterRuns * characterCount;
}

// The index of the space after a row whose last character or finder ends before run `guard`. The right guard has two
// elements, in either order, and a space at its end is one with the margin.
constexpr int end_of_row(int guard) {
    return (guard | 1) + 1;
}

void _databar_print_data(const BarcodeState& state, int value, int nibbles) {
    for (int bit = 4 * nibbles - 1; bit >= 0; --bit) VK_TRACE(state, "%d", value >> bit & 1);
}

void trace_summary(const BarcodeState& state, const char* reader, const ExpandedRecord& symbol) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "databar: %s: symbol summary...\n", reader);
    for (int k = 0; k < symbol.characterCount; ++k) {
        const DatabarCharacter& character = symbol.characters[k];
        VK_TRACE(state, "data %2d = %6d = %.3x = ", k, character.value, character.value);
        _databar_print_data(state, character.value, 3);
        VK_TRACE(state, " (csum %d)\n", character.checksumPart);
    }
}

bool _databar_expanded_value(const ExpandedRecord& symbol) {
    int sum = 0;
    for (int k = 1; k < symbol.characterCount; ++k) sum += symbol.characters[k].checksumPart;
    return sum % kChecksumModulus == symbol.characters[0].value % kChecksumModulus;
}

std::optional<Gs1Data> decode_value(const BarcodeState& state, const char* reader, const ExpandedRecord& symbol) {
    VK_TRACE(state, "databar: expanded: decode value\n");
    Gs1Data data = {.bitCount = kGs1CharacterBits * (symbol.characterCount - 1)};
    for (int k = 1; k < symbol.characterCount; ++k) {
        data.characters[k - 1] = static_cast<uint16_t>(symbol.characters[k].value);
    }
    if (gs1_decode_expanded(data)) return data;
    VK_TRACE(state, "databar: %s: failed to decode value\n", reader);
    return std::nullopt;
}

// ---- One row

constexpr char kExpanded[] = "expanded";

bool read_first_character(const BarcodeState& state, const Finder& finder, ReadDirection direction,
                          ExpandedRecord& symbol) {
    const DatabarCharacter character = _databar_char_decode_expanded(finder, direction);
    if (character.value < 0) {
        VK_TRACE(state, "databar: expanded: could not decode %s A1 character\n",
                 direction == kForwards ? "left" : "right");
        return false;
    }
    VK_TRACE(state, "databar: expanded: c[%d] = %d\n", symbol.characterCount, character.value);
    symbol.characters[symbol.characterCount++] = character;
    return true;
}

bool symbol_fits(const BarcodeState& state, const Candidate& candidate, int count) {
    VK_TRACE(state, "databar: expanded: symbol character count = %d\n", count);
    VK_TRACE(state, "databar: expanded: data char count = %d, finder count = %d, module count = %d\n", count - 1,
             finders_for(count), element_count(count));
    if (candidate.index + element_count(count) > candidate.nRuns) {
        VK_TRACE(state, "databar: expanded: not enough runs available on this scan line\n");
        return false;
    }
    return true;
}

// Reads the pairs after the first, up to `count` characters.
bool read_further_pairs(const BarcodeState& state, const Candidate& candidate, int count, ExpandedRecord& symbol) {
    for (int pair = 1; pair < finders_for(count); ++pair) {
        VK_TRACE(state, "databar: expanded: decode finder %d\n", pair + 1);
        const auto finder =
            _databar_expanded_finder(candidate, candidate.index + 1 + kCharacterRuns + pair * kPairRuns);
        if (!finder) {
            VK_TRACE(state, "databar: expanded: could not decode finder %d\n", pair + 1);
            return false;
        }
        VK_TRACE(state, "databar: expanded: finder %d = %.2x\n", pair + 1, finder->code);
        const int expected = finder_sequence(count)[pair];
        if (finder->code != expected) {
            VK_TRACE(state, "databar: expanded: incorrect finder value - expected %.2x\n", expected);
            return false;
        }
        if (!read_character(state, kExpanded, *finder, kForwards, symbol)) return false;
        if (symbol.characterCount < count && !read_character(state, kExpanded, *finder, kBackwards, symbol))
            return false;
    }
    return true;
}

std::optional<ExpandedRecord> read_symbol(const BarcodeState& state, const Candidate& candidate) {
    const int finderIndex = candidate.index + 1 + kCharacterRuns;
    if (!has_finder_ratio(candidate.runs + finderIndex + 1)) return std::nullopt;
    const std::optional<Finder> finder = _databar_expanded_finder(candidate, finderIndex);
    if (!finder || finder->code != kFinderA1) return std::nullopt;
    VK_TRACE(state, "databar: expanded: Found valid A1 finder pattern\n");

    ExpandedRecord symbol;
    if (!read_first_character(state, *finder, kForwards, symbol)) return std::nullopt;
    const std::optional<int> count = announced_characters(state, kExpanded, symbol);
    if (!count || !symbol_fits(state, candidate, *count) || !read_first_character(state, *finder, kBackwards, symbol) ||
        !read_further_pairs(state, candidate, *count, symbol)) {
        return std::nullopt;
    }
    return symbol;
}

// ---- Stacked rows

constexpr char kStacked[] = "expanded stacked";

// Reads pairs from run `start` for as long as their finders decode. The last row of a symbol may end with a finder.
std::optional<ExpandedRecord> read_row(const BarcodeState& state, const Candidate& candidate, int start) {
    std::optional<ExpandedRecord> row;
    for (int pair = 0; pair < kMaxExpandedFinders; ++pair) {
        const int finderIndex = start + kCharacterRuns + pair * kPairRuns;
        if (finderIndex + kFinderRuns >= candidate.nRuns) break;
        const std::optional<Finder> finder = _databar_expanded_finder(candidate, finderIndex);
        if (!finder) break;
        VK_TRACE(state, "databar: expanded stacked: decoded finder %d with value %.2x\n", pair + 1, finder->code);
        VK_TRACE(state, "databar: expanded stacked: finder %d = %.2x\n", pair + 1, finder->code);

        if (!row) row.emplace();
        if (!read_character(state, kStacked, *finder, kForwards, *row)) break;
        row->finders[row->finderCount++] = finder->code;
        if (finderIndex + kFinderRuns + kCharacterRuns >= candidate.nRuns) break;
        if (!read_character(state, kStacked, *finder, kBackwards, *row)) break;
    }
    return row && row->characterCount >= 2 ? row : std::nullopt;
}

// Whether the first finder of a row read from run `start` may decode: read_row finds no row where this fails.
bool may_begin_row(const Candidate& candidate, int start) {
    const int finderIndex = start + kCharacterRuns;
    return finderIndex + kFinderRuns < candidate.nRuns &&
           may_match_finder(candidate.runs + finderIndex, finderIndex % 2 == 1);
}

// A search for the stored rows that make up one symbol.
struct Chain {
    int characterCount = 0;                  // as announced
    const ExpandedRecord* needed = nullptr;  // the row just read: other symbols of the page are not reported for it
    ExpandedRecord symbol;
};

bool passes_checksum(const BarcodeState& state, const ExpandedRecord& symbol) {
    trace_summary(state, "expandedRecursiveTest", symbol);
    const bool passed = _databar_expanded_value(symbol);
    VK_TRACE(state, "databar: expandedRecursiveTest: %s checksum test\n", passed ? "passed" : "failed");
    return passed;
}

// Puts `row` at character `position` of the symbol and tries to complete the symbol from there.
bool expandedRecursiveTest(BarcodeState& state, Chain& chain, const ExpandedRecord& row, int position, bool hasNeeded) {
    const int next = position + row.characterCount;
    const int* expected = finder_sequence(chain.characterCount).data();
    if (next > chain.characterCount) return false;
    if (!std::equal(row.finders.begin(), row.finders.begin() + row.finderCount, expected + position / 2)) return false;
    std::copy_n(row.characters.begin(), row.characterCount, chain.symbol.characters.begin() + position);
    hasNeeded = hasNeeded || &row == chain.needed;

    if (next == chain.characterCount) return hasNeeded && passes_checksum(state, chain.symbol);
    if (next % 2 == 1 || _vk_check_timeout(state)) return false;
    VK_TRACE(state, "databar: expandedRecursiveTest: looking for finder value %.2x\n", expected[next / 2]);
    return std::ranges::any_of(databar_tables(state).rows, [&](const ExpandedRecord& following) {
        return expandedRecursiveTest(state, chain, following, next, hasNeeded);
    });
}

// Remembers the row, and returns the symbol that it belongs to once all its rows have been seen.
std::optional<ExpandedRecord> expandedLookup(BarcodeState& state, const ExpandedRecord& row) {
    std::vector<ExpandedRecord>& rows = databar_tables(state).rows;
    auto stored = std::ranges::find(rows, row);
    if (stored == rows.end()) stored = rows.insert(stored, row);

    for (const ExpandedRecord& first : rows) {
        if (first.finders[0] != kFinderA1) continue;
        const std::optional<int> count = announced_characters(state, "expandedLookup", first);
        if (!count) continue;
        Chain chain = {.characterCount = *count, .needed = &*stored, .symbol = {.characterCount = *count}};
        if (expandedRecursiveTest(state, chain, first, 0, false)) return chain.symbol;
    }
    return std::nullopt;
}

bool row_has_quiet_zones(const Candidate& candidate, int end, int characterCount) {
    const int width = sum_runs(candidate.runs + candidate.index, end - candidate.index);
    const int quiet = std::max(width / (characterCount - 1) / 3, candidate.quietWidth);
    return (candidate.index == 1 || candidate.runs[candidate.index - 1] >= quiet) &&
           (end >= candidate.nRuns || candidate.runs[end] >= quiet);
}

// Reads a row from run `start` and reports the symbol that it completes. It stands apart from the quick test before
// it, which most candidates fail, so that they need not set up its frame.
[[gnu::noinline]] bool read_stacked_symbol(BarcodeState& state, const Candidate& candidate, int start) {
    const std::optional<ExpandedRecord> row = read_row(state, candidate, start);
    const std::optional<ExpandedRecord> symbol = row ? expandedLookup(state, *row) : std::nullopt;
    const std::optional<Gs1Data> data = symbol ? decode_value(state, kStacked, *symbol) : std::nullopt;
    if (!data) return false;
    VK_TRACE(state, "databar: expanded stacked: Value decoded as %s\n", data->text.c_str());

    const int end = end_of_row(start + element_count(row->characterCount));
    if (state.settings->QuietZoneSize != 1 && !row_has_quiet_zones(candidate, end, row->characterCount)) return false;
    report_databar(state, candidate, end - candidate.index, data->text, "DATABAR-RSS-EXPANDED-STACKED",
                   linkage_flag(data->linkage));
    return true;
}

}  // namespace

std::optional<int> databar_expanded_character_count(int checkValue) {
    const int count = checkValue / kChecksumModulus + kMinCharacters;
    return count <= kMaxExpandedCharacters ? std::optional(count) : std::nullopt;
}

bool _databar_read_expanded(BarcodeState& state, const Candidate& candidate) {
    const std::optional<ExpandedRecord> symbol = read_symbol(state, candidate);
    if (!symbol) return false;
    trace_summary(state, kExpanded, *symbol);
    if (!_databar_expanded_value(*symbol)) {
        VK_TRACE(state, "databar: expanded: failed checksum test\n");
        return false;
    }
    const std::optional<Gs1Data> data = decode_value(state, kExpanded, *symbol);
    if (!data) return false;
    VK_TRACE(state, "Value decoded as %s\n", data->text.c_str());

    const int end = std::min(end_of_row(candidate.index + 1 + element_count(symbol->characterCount)), candidate.nRuns);
    report_databar(state, candidate, end - candidate.index, data->text, "DATABAR-RSS-EXPANDED",
                   linkage_flag(data->linkage));
    return true;
}

bool _databar_read_expanded_stacked(BarcodeState& state, const Candidate& candidate, int guardRuns) {
    const int start = candidate.index + guardRuns;
    return may_begin_row(candidate, start) && read_stacked_symbol(state, candidate, start);
}

}  // namespace vemrak
