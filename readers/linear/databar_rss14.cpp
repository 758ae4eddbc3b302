// DataBar, once called RSS-14, and DataBar Stacked, which prints the same two halves one above the other.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>

#include "engine/record.h"
#include "readers/linear/databar_variants.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

// One run ahead of the left half, 21 for each half, and two after the right half.
constexpr int kSymbolRuns = 45;
// Nine finders on each side make 81 pairs. Two of them are unused, which leaves 79, one for each
// remainder.
constexpr int kChecksumModulus = 79;
constexpr int kFinderModules = 15;

// A half from its outer end: the outer character, the finder, and the inner character, which is read back towards it.
constexpr int kFinderOffset = 8;
// A half has 8 + 5 + 8 = 21 elements, numbered 0 to 20 from its outer end. The inner character
// starts at 20 and is read down to 13, next to the finder at 8 to 12.
constexpr int kInnerOffset = 20;
// Lines in the two rows of a Stacked symbol lie less than this many row widths apart: the tallest layout, the
// omnidirectional one, is 69 modules high for 50 wide.
constexpr int kMostRowsApart = 2;

// The third element follows from these two, and the last two are narrow.
struct FinderPattern {
    int first, second;

    bool operator==(const FinderPattern&) const = default;
};
// The position here is the finder's value, 0 to 8, and acts as a base 9 digit in the checksum, so
// the order must stay.
constexpr FinderPattern kFinders[] = {{3, 8}, {3, 5}, {3, 3}, {3, 1}, {2, 7}, {2, 5}, {2, 3}, {1, 5}, {1, 3}};

// The numeric values matter: 2 * side is the number of the half's outer character.
enum Side { kLeft, kRight };

// Works on sums of neighbouring elements, which run between edges of the same kind, so that evenly
// spread ink cancels out. Widths 3 8 2 1 1 give the pairs 11, 10, 3 and 2. Going back from the
// narrow last element, the fourth is 2 - 1 = 1, the third 3 - 1 = 2, the second 10 - 2 = 8 and the
// first 11 - 8 = 3, which is finder 0. The result is -1 if nothing matches.
int _databar_decode_finder(const BarcodeState& state, const Run* first, ReadDirection direction) {
    const auto widths = take_widths<5>(first, direction);
    trace_numbers(state, "Decode finder from: ", widths.data(), 5);
    // The lower limit of 1 keeps a total of zero from being used as a divisor.
    const int total = std::max(1, std::accumulate(widths.begin(), widths.end(), 0));
    const auto pairAt = [&](int k) { return rounded_modules(widths[k] + widths[k + 1], total, kFinderModules); };
    // The first four elements must fill 14 of the 15 modules, leaving one for the last.
    if (pairAt(0) + pairAt(2) != kFinderModules - 1) return -1;

    const int fourth = pairAt(3) - 1;
    const int third = pairAt(2) - fourth;
    const int second = pairAt(1) - third;
    const FinderPattern pattern = {.first = pairAt(0) - second, .second = second};
    VK_TRACE(state, "Decode finder: Normalized values = %d %d %d %d, dir = %d\n", pattern.first, second, third, fourth,
             direction);
    const auto* match = std::ranges::find(kFinders, pattern);
    return match == std::end(kFinders) ? -1 : static_cast<int>(match - kFinders);
}

// `number` counts the symbol's characters from 0: left outer, left inner, right outer, right inner.
DatabarCharacter _databar_char_decode_rss14(const BarcodeState& state, const Run* first, ReadDirection direction,
                                            int number) {
    const CharacterKind& kind = number % 2 == 0 ? kOuterCharacter : kInnerCharacter;
    Elements<8> elements;
    if (!read_elements(state, kind, first, direction, elements)) return {};
    // Eight elements a character, so the four characters start at 0, 8, 16 and 24 in the checksum.
    return {.value = databar_character_value(kind, elements),
            .checksumPart = databar_checksum_part(elements, 8 * number, kChecksumModulus)};
}

// Fills in both characters and leaves the finder alone. The inner one is tried even if the outer
// one failed, and the result is true only if both were read.
bool read_characters(const BarcodeState& state, const Run* outerEnd, ReadDirection inwards, Side side,
                     DatabarHalf& half) {
    const ReadDirection outwards = inwards == kForwards ? kBackwards : kForwards;
    half.outer = _databar_char_decode_rss14(state, outerEnd, inwards, 2 * side);
    // The direction doubles as the sign of the offset: the inner character starts 20 runs after
    // the left half's outer end, but 20 runs before the right half's when that is read backwards.
    half.inner = _databar_char_decode_rss14(state, outerEnd + kInnerOffset * inwards, outwards, 2 * side + 1);
    return half.outer.value >= 0 && half.inner.value >= 0;
}

bool _databar_rss14_check(const DatabarHalf& left, const DatabarHalf& right) {
    int checksum =
        left.outer.checksumPart + left.inner.checksumPart + right.outer.checksumPart + right.inner.checksumPart;
    // The remainder, 0 to 78, is spread over the pair numbers 0 to 80, leaving out 8 and 72. So 8
    // becomes 9, finders 1 and 0, and 78 becomes 80, finders 8 and 8.
    checksum %= kChecksumModulus;
    // The finder pairs (0, 8) and (8, 0) are not used.
    if (checksum >= 8) ++checksum;
    // Has to follow the first step, since it tests the number already moved up: 71 becomes 72
    // there and 73 here, finders 8 and 1.
    if (checksum >= 72) ++checksum;
    return checksum == 9 * left.finder + right.finder;
}

std::optional<Gtin> _databar_rss14_value(const DatabarHalf& left, const DatabarHalf& right) {
    constexpr uint64_t kInnerValues = 1597;
    // 2841 outer values times 1597 inner ones. A half with outer 1 and inner 2 is worth 1599.
    constexpr uint64_t kHalfValues = 4'537'077;
    constexpr uint64_t kLinkageOffset = 10'000'000'000'000;
    // Checked first, so a value is only ever made from four characters and two finders that agree.
    if (!_databar_rss14_check(left, right)) return std::nullopt;

    const auto valueOf = [](const DatabarHalf& half) { return kInnerValues * half.outer.value + half.inner.value; };
    const uint64_t value = valueOf(left) * kHalfValues + valueOf(right);
    return Gtin{.text = gtin_element_string(value % kLinkageOffset), .linkage = value >= kLinkageOffset};
}

// ---- DataBar Stacked

void trace_halves(const BarcodeState& state, const char* label, const StackedDatabar& symbol) {
    const DatabarHalf left = symbol.top.value_or(DatabarHalf{});
    const DatabarHalf right = symbol.bottom.value_or(DatabarHalf{});
    VK_TRACE(state, "%s: lFinder %d, rFinder %d, chars %d %d %d %d\n", label, left.finder, right.finder,
             left.outer.value, left.inner.value, right.outer.value, right.inner.value);
}

// ISO/IEC 24724 prints the two rows of a Stacked symbol one under the other, of one width and aligned, with only a
// separator between them: rows read far apart, or shifted along the line, belong to two symbols however their
// checksum turns out.
bool could_be_one_symbol(const StackedDatabar& entry, const StackedDatabar& row) {
    // For a row 100 wide, the other may differ by 10 in width and in centre, and lie up to 200
    // lines away. The skew must be equal, as line and centre are compared directly between the two
    // rows.
    const int tolerance = row.rowWidth / 10;
    return entry.skewSlope == row.skewSlope && entry.skewHalfStep == row.skewHalfStep &&
           std::abs(entry.rowWidth - row.rowWidth) <= tolerance && std::abs(entry.centre - row.centre) <= tolerance &&
           std::abs(entry.line - row.line) <= kMostRowsApart * row.rowWidth;
}

std::optional<Gtin> complete_with(const BarcodeState& state, StackedDatabar& entry, const StackedDatabar& row) {
    // An entry that already has this side is left alone. Otherwise the entry holds the opposite
    // half, so both halves are present when they are dereferenced below.
    if (row.top ? entry.top.has_value() : entry.bottom.has_value()) return std::nullopt;
    // The trial is made on a copy. If the checksum fails, the entry keeps its single half and can
    // still be completed by another row.
    StackedDatabar whole = entry;
    if (row.top) whole.top = row.top;
    if (row.bottom) whole.bottom = row.bottom;
    trace_halves(state, "Testing complete barcode", whole);

    const std::optional<Gtin> gtin = _databar_rss14_value(*whole.top, *whole.bottom);
    if (gtin) {
        VK_TRACE(state, "Found valid barcode with value %s\n", gtin->text.c_str());
        entry = whole;
    }
    return gtin;
}

// `row` holds one half. It is remembered until the other one turns up.
std::optional<Gtin> _databar_stacked_match_half(BarcodeState& state, const StackedDatabar& row) {
    trace_halves(state, "rss14 stacked character half", row);
    std::vector<StackedDatabar>& table = databar_tables(state).halves;
    for (const StackedDatabar& entry : table) {
        // An entry without this side compares unequal too, and is left for the second loop.
        if (!could_be_one_symbol(entry, row) || (row.top ? entry.top != row.top : entry.bottom != row.bottom)) continue;
        // A half seen before is not stored twice. If its symbol is already complete, the value is
        // given again, so further lines across either row report it too.
        if (!entry.top || !entry.bottom) {
            VK_TRACE(state, "Character half already in look up table\n");
            return std::nullopt;
        }
        VK_TRACE(state, "Character half part of known barcode\n");
        return _databar_rss14_value(*entry.top, *entry.bottom);
    }
    for (StackedDatabar& entry : table) {
        // A failed checksum doesn't end the search: the half may belong to a later entry.
        if (!could_be_one_symbol(entry, row)) continue;
        if (std::optional<Gtin> gtin = complete_with(state, entry, row)) return gtin;
    }
    table.push_back(row);
    return std::nullopt;
}

// Both rows are read from their outer end, so the bottom row is met when the line is read against the symbol.
bool read_stacked_row(BarcodeState& state, const Candidate& candidate, Side side) {
    const Run* first = candidate.runs + candidate.index;
    const Run* outerEnd = first + (side == kLeft ? 1 : 2);
    if (!has_finder_ratio(outerEnd + kFinderOffset + 1)) return false;
    VK_TRACE(state, "rss14 stacked: Found possible %s finder pattern\n", side == kLeft ? "left" : "right");

    DatabarHalf half;
    // The outcome is kept rather than acted on at once, so that the trace below shows the finder
    // as well as both characters.
    const bool decoded = read_characters(state, outerEnd, kForwards, side, half);
    half.finder = _databar_decode_finder(state, outerEnd + kFinderOffset, kForwards);
    VK_TRACE(state, "%cFinder %d, chars %d %d\n", side == kLeft ? 'l' : 'r', half.finder, half.outer.value,
             half.inner.value);
    if (!decoded || half.finder < 0) return false;

    const int rowWidth = sum_runs(first, kDatabarRowRuns);
    const int centre = candidate.pos + rowWidth / 2;
    // On a reversed pass the centre is mirrored back, for instance 600 - 200 = 400. Without this
    // the top and bottom rows, met in opposite directions, would not line up.
    StackedDatabar row = {.skewSlope = state.pass.skewSlope,
                          .skewHalfStep = state.pass.skewHalfStep,
                          .rowWidth = rowWidth,
                          .line = candidate.row,
                          .centre = state.pass.reversedLength ? state.pass.reversedLength - centre : centre};
    (side == kLeft ? row.top : row.bottom) = half;
    const std::optional<Gtin> gtin = _databar_stacked_match_half(state, row);
    // False may also mean that the half was stored and is waiting for its partner.
    if (!gtin) return false;

    const uint32_t flags = linkage_flag(gtin->linkage) | (side == kRight ? uint32_t{kReversed} : 0);
    report_databar(state, candidate, kDatabarRowRuns, gtin->text, "DATABAR-RSS14-STACKED", flags);
    return true;
}

}  // namespace

bool _databar_read_rss14(BarcodeState& state, const Candidate& candidate) {
    if (candidate.index + kSymbolRuns > candidate.nRuns) return false;
    const Run* leftEnd = candidate.runs + candidate.index + 1;
    // 41 runs on from the left half's outer end, which is the last element of the right half.
    const Run* rightEnd = leftEnd + 2 * kInnerOffset + 1;
    if (!has_finder_ratio(leftEnd + kFinderOffset + 1)) return false;
    VK_TRACE(state, "databar: rss14: Found possible finder pattern\n");

    DatabarHalf left = {.finder = _databar_decode_finder(state, leftEnd + kFinderOffset, kForwards)};
    DatabarHalf right = {.finder = _databar_decode_finder(state, rightEnd - kFinderOffset, kBackwards)};
    VK_TRACE(state, "lFinder = %d, rFinder = %d\n", left.finder, right.finder);
    // Both finders must be known before the characters are read, since the checksum needs the two
    // of them.
    if (left.finder < 0 || right.finder < 0) return false;
    if (!read_characters(state, leftEnd, kForwards, kLeft, left)) return false;
    if (!read_characters(state, rightEnd, kBackwards, kRight, right)) return false;
    VK_TRACE(state, "Character values %d %d %d %d\n", left.outer.value, left.inner.value, right.outer.value,
             right.inner.value);

    const std::optional<Gtin> gtin = _databar_rss14_value(left, right);
    if (!gtin) {
        VK_TRACE(state, "Failed to decode value\n");
        return false;
    }
    VK_TRACE(state, "Value decoded as %s\n", gtin->text.c_str());
    report_databar(state, candidate, kSymbolRuns, gtin->text, "DATABAR-RSS-14", linkage_flag(gtin->linkage));
    return true;
}

// The same runs are tried as a top row and then, starting one run later, as a bottom row. The
// second attempt is skipped once the first has reported a symbol.
bool _databar_read_rss14_stacked(BarcodeState& state, const Candidate& candidate) {
    return read_stacked_row(state, candidate, kLeft) || read_stacked_row(state, candidate, kRight);
}

}  // namespace vemrak
