/*
 * Drops those found records that lose against another. vemrakResultsResolveConflicts puts the
 * found records before judge_conflict in pairs, which tries the rules for equal types first, then
 * those between 2-D and linear symbols, and last those for two linear ones. The sign of the
 * verdict names the loser, whose hits are set to 0; that mark keeps it out of later comparisons
 * until the losers are removed from the found list together.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/result_store.h"
#include "engine/state.h"

// Two records may be readings of one symbol: a partial and a whole one, a wrong and a right one, or the same from two
// passes. These rules decide which of them stays.
namespace vemrak {
namespace {

// Only the sign of a verdict counts, as by_margin and the comparison of lengths give other sizes
// than 1.
constexpr int kFirstWins = 1, kSecondWins = -1, kNoConflict = 0;
constexpr int kCovered = 80, kCoveredWhenAligned = 30, kCoincident = 90;  // percent of a rectangle
constexpr int kAlignmentTolerance = 4;
constexpr int kMostMisreadCharacters = 2;

// What the rules share, worked out once in judge_conflict. It refers to the records and must not
// outlive them.
struct Pair {
    const BarcodeRecord &a, &b;
    bool near;
    Overlap overlap;
};

// A tie goes to the first, so the result is never kNoConflict: 5 and 3 give 2, 3 and 5 give -2, 4
// and 4 give 1.
int by_margin(int first, int second) {
    return first == second ? kFirstWins : first - second;
}

// Whether the shorter value stands somewhere in the longer, but for a misread character or two.
bool are_similar(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    // For 12345 and 9912845, offset 2 compares 12345 with 12845 and finds one difference, so they
    // are similar. A value of up to two characters is similar to any that is at least as long.
    for (size_t offset = 0; offset + a.size() <= b.size(); ++offset) {
        int differences = 0;
        for (size_t i = 0; i < a.size() && differences <= kMostMisreadCharacters; ++i)
            differences += a[i] != b[offset + i];
        if (differences <= kMostMisreadCharacters) return true;
    }
    return false;
}

// With Show2DCornersInResults a value ends in an at sign and the corners, which differ from reading to reading.
bool agree_up_to_corners(std::string_view a, std::string_view b) {
    const size_t at = a.rfind('@');
    return at != std::string_view::npos && b.starts_with(a.substr(0, at + 1));
}

// Compares the ends of the longer sides, and one matching end is enough: tall rectangles with tops
// at 100 and 104 are aligned whatever their bottoms. A square counts as tall.
bool are_aligned(const Rect& a, const Rect& b) {
    const auto isTall = [](const Rect& rect) { return height_of(rect) >= width_of(rect); };
    const auto close = [](int x, int y) { return std::abs(x - y) <= kAlignmentTolerance; };
    if (isTall(a) != isTall(b)) return false;
    return isTall(a) ? close(a.top, b.top) || close(a.bottom, b.bottom)
                     : close(a.left, b.left) || close(a.right, b.right);
}

std::optional<int> judge_same_type(const BarcodeState& state, const Pair& pair) {
    const auto& [a, b, near, overlap] = pair;
    const bool isRetail = a.type.starts_with("UPC") || a.type.starts_with("EAN");
    if (a.value != b.value && isRetail && state.settings->ReadEAN13Supplemental &&
        (near || (overlap.ofFirst && overlap.ofSecond)) && are_similar(a.value, b.value)) {
        // The longer value wins: 13 against 18 characters give -5, for the second. Equal lengths
        // give 0, which is a verdict too and keeps both without asking the later rules.
        return static_cast<int>(std::ssize(a.value) - std::ssize(b.value));
    }
    const bool is2d = is_2d_type(a.type);
    if (is2d && near && state.engine.Show2DCornersInResults && agree_up_to_corners(a.value, b.value)) {
        return by_margin(a.quality, b.quality);
    }
    // Position does not matter here. As the first of the two goes, the last of several equal
    // records in the found list is the one that stays.
    if (a.value == b.value && !state.settings->AllowDuplicateValues) return kSecondWins;
    const bool coincide = overlap.ofFirst > kCoincident && overlap.ofSecond > kCoincident;
    if (is2d && near && (a.value == b.value || coincide)) return by_margin(a.quality, b.quality);
    // Unlike kNoConflict, an empty result leaves the decision to the general rules.
    return std::nullopt;
}

// A line that leaves a 2 of 5 symbol early can read a part of it as a whole symbol.
int judge_partial_code25(const BarcodeState& state, const BarcodeRecord& a, const BarcodeRecord& b) {
    if (!a.type.starts_with("CODE25") || !b.type.starts_with("CODE25")) return kNoConflict;
    const bool horizontal = is_horizontal(a.direction) && is_horizontal(b.direction);
    const bool vertical = is_vertical(a.direction) && is_vertical(b.direction);
    // The extents along the reading direction must overlap, so two symbols one after the other on
    // the same line are not taken for parts of each other.
    const bool sideBySide = (horizontal && a.rect.left <= b.rect.right && b.rect.left <= a.rect.right) ||
                            (vertical && a.rect.top <= b.rect.bottom && b.rect.top <= a.rect.bottom);
    if (!sideBySide || !rects_meet(widened(a.rect, separation_in_pixels(state)), b.rect)) return kNoConflict;
    if (a.value.find(b.value) != std::string::npos) return kFirstWins;
    return b.value.find(a.value) != std::string::npos ? kSecondWins : kNoConflict;
}

int judge_linear(const BarcodeState& state, const Pair& pair) {
    const auto& [a, b, near, overlap] = pair;
    const bool aligned = are_aligned(a.rect, b.rect);
    if (a.type == b.type && near) {
        const bool touch = overlap.ofFirst || overlap.ofSecond;
        // Equal values get this far only with AllowDuplicateValues, as judge_same_type has settled
        // them otherwise.
        if (a.value == b.value || (aligned && touch && are_similar(a.value, b.value))) return by_margin(a.hits, b.hits);
    }
    const int covered = aligned ? kCoveredWhenAligned : kCovered;
    // The record that lies mostly within the other is taken for the partial one and loses. If a is
    // covered by 85 percent and b by 20, b wins; if both are above the limit, the hits decide.
    if (overlap.ofFirst > covered) return overlap.ofSecond > covered ? by_margin(a.hits, b.hits) : kSecondWins;
    if (overlap.ofSecond > covered) return kFirstWins;
    return judge_partial_code25(state, a, b);
}

}  // namespace

int separation_in_pixels(const BarcodeState& state) {
    // MinSeparation counts pixels at a resolution of 300: a setting of 180 becomes 120 at 200.
    // Fractions are cut off.
    return static_cast<int>(static_cast<float>(state.settings->MinSeparation) * state.page.resolution / 300);
}

bool centres_are_near(const BarcodeState& state, const Rect& a, const Rect& b) {
    const Point first = centre_of(a), second = centre_of(b);
    // The cast comes before the subtraction, so the difference cannot overflow an int. With a
    // MinSeparation of 0 no centres are near, not even equal ones.
    return std::hypot(static_cast<double>(first.x) - second.x, static_cast<double>(first.y) - second.y) <
           state.settings->MinSeparation;
}

int judge_conflict(const BarcodeState& state, const BarcodeRecord& a, const BarcodeRecord& b) {
    const Pair pair{a, b, centres_are_near(state, a.rect, b.rect), _vk_rect_overlap_percent(a.rect, b.rect)};
    if (a.type == b.type) {
        if (const std::optional<int> verdict = judge_same_type(state, pair)) return *verdict;
    }
    const bool first2d = is_2d_type(a.type), second2d = is_2d_type(b.type);
    if (first2d && second2d) return kNoConflict;
    // A linear reading that lies almost wholly within a 2-D symbol gives way to it, whatever its
    // hits.
    if (first2d) return pair.overlap.ofSecond > kCovered ? kFirstWins : kNoConflict;
    if (second2d) return pair.overlap.ofFirst > kCovered ? kSecondWins : kNoConflict;
    return judge_linear(state, pair);
}

void vemrakResultsResolveConflicts(BarcodeState& state) {
    VK_TRACE(state, "vemrakResultsResolveConflicts: start\n");
    ResultStore& store = *state.results;
    for (size_t i = 0; i < store.found.size(); ++i) {
        BarcodeRecord& a = store.records[store.found[i]];
        // Both orders of a pair are judged while both records stand, so a rule may favour either
        // side. The walk ends as soon as `a` has lost.
        for (size_t j = 0; j < store.found.size() && a.hits > 0; ++j) {
            BarcodeRecord& b = store.records[store.found[j]];
            if (i == j || b.hits == 0) continue;
            VK_TRACE(state, "i = %d (%s), j = %d (%s)\n", static_cast<int>(i), a.value.c_str(), static_cast<int>(j),
                     b.value.c_str());
            const int verdict = judge_conflict(state, a, b);
            if (verdict != kNoConflict) (verdict < 0 ? a : b).hits = 0;
        }
    }
    // Only the indexes go. The records stay in the store, so the indexes that are left still point
    // to the right ones.
    std::erase_if(store.found, [&](size_t index) { return store.records[index].hits == 0; });
    VK_TRACE(state, "vemrakResultsResolveConflicts: end\n");
}

}  // namespace vemrak
