// The generic reader's character matcher.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/state.h"
#include "readers/linear/generic1d.h"
#include "readers/linear/generic1d_index.h"
#include "readers/linear/repeated_divisor.h"
#include "readers/linear/trace_numbers.h"
#include "readers/linear/wide_elements.h"

namespace vemrak {
namespace {

constexpr int kMaxEdgeModules = 14;
constexpr int kMaxMaskEdgeModules = 4;
constexpr int kMatchThreshold = 5;  // the worst score that is accepted
constexpr int kBalanceChangeLimit = 30;
constexpr int kMostMergedRuns = 6;
constexpr int kMostSplitRuns = 4;
constexpr float kLeastMergedGain = 1.5f;  // pixels by which another run count must fit the average width better
static_assert(kMaxEdgeModules <= kMaxIndexedEdge && kMatchThreshold <= kMaxEdgeError);

struct Measurement {
    int count = 0;                         // of elements
    std::array<int, kMaxElements> widths;  // 0 past `count`, where whole vectors are read; take_widths clears both
    int barPixels = 0, spacePixels = 0;
    // Modules from each edge to the next of its kind, which ink spread leaves unchanged: entry k covers elements k - 1
    // and k. The first reaches back into the previous character, and the last is the last element alone. 0 past it.
    std::array<int, kMaxElements + 1> edges;
};

struct BestMatch {
    int value = kNoChar;
    int score = kMatchThreshold + 1;
    int balance = 0;
    int ties = 0;
    bool balanceRejected = false;  // a pattern whose edges fit was turned down by the balance test
};

bool compares_with_previous(const BarcodeState& state, const GenericBarInfo& info) {
    return info.match.hasPrevious && !state.settings->Code128Lenient;
}

bool take_widths(const GenericBarInfo& info, Measurement& measured) {
    // Cleared here in a few vector stores, where a cleared Measurement would cost a block store.
    measured.widths = {};
    measured.edges = {};
    measured.count = info.elementsPerChar;
    const Run* runs = info.runs + info.index;
    if (info.widthOffset == 0) {
        for (int k = 0; k < measured.count; k += 2) measured.barPixels += measured.widths[k] = runs[k];
        for (int k = 1; k < measured.count; k += 2) measured.spacePixels += measured.widths[k] = runs[k];
        return true;
    }
    for (int k = 0; k < measured.count; ++k) {
        const bool isBar = k % 2 == 0;
        const int width = runs[k] + (isBar ? info.widthOffset : -info.widthOffset);
        if (width <= 0) return false;
        measured.widths[k] = width;
        (isBar ? measured.barPixels : measured.spacePixels) += width;
    }
    return true;
}

bool generic1d_width_check(const BarcodeState& state, GenericBarInfo& info, const Measurement& measured) {
    info.match.pitch = measured.barPixels + measured.spacePixels;
    if (compares_with_previous(state, info)) {
        for (int k = 1; k < measured.count; k += 2) {
            if (measured.widths[k] <= info.match.prevPitch / 2) continue;
            VK_TRACE(state, "One of the bars or spaces is too wide\n");
            return false;
        }
    }
    if (info.match.pitch >= info.symbology->modulesPerChar) return true;
    VK_TRACE(state, "Pitch (%d) is smaller than the number of modules per character (%d)\n", info.match.pitch,
             info.symbology->modulesPerChar);
    return false;
}

// Finds the number of runs that comes nearest to the average character width. If that is not the usual number, bars
// are merged or split: the result is true, and `adjustment` says by how many runs.
bool generic1d_fix_merged_bars(const BarcodeState& state, GenericBarInfo& info, const Measurement& measured) {
    const bool hasGaps = info.runsPerChar > info.elementsPerChar;
    int gap = 0;
    if (hasGaps && info.charsRead > 0) {
        const int gapIndex = info.index + info.runsPerChar - 1;
        if (gapIndex >= info.nRuns || info.runs[gapIndex] > info.avgCharWidth / 2) return false;
        gap = info.runs[gapIndex];
    }
    VK_TRACE(state, "interCharSpace = %d, interCharSpaceSize = %d, avgCharWidth = %f, count = %d, index = %d\n",
             hasGaps, gap, info.avgCharWidth, info.charsRead, info.index);

    int best = 0, width = gap, counted = 0;
    float bestMiss = INFINITY, usualMiss = 0;
    for (int extra = -kMostMergedRuns; extra <= kMostSplitRuns; extra += 2) {
        if (info.index + measured.count + extra > info.nRuns) break;
        for (; counted < measured.count + extra; ++counted) {
            width += counted < measured.count ? measured.widths[counted] : info.runs[info.index + counted];
        }
        const float miss = std::abs(width - info.avgCharWidth);
        if (extra == 0) usualMiss = miss;
        if (miss < bestMiss) bestMiss = miss, best = extra;
        VK_TRACE(state, "i = %d, gap = %f, bestAdjustment = %d, bestGap = %f\n", extra, miss, best, bestMiss);
    }
    const bool nearLineEnd = 2 * (info.nRuns - info.index) <= 3 * info.runsPerChar;
    if (usualMiss - bestMiss < kLeastMergedGain || nearLineEnd) return false;

    VK_TRACE(state, "Detected merged or split bars, avg width = %f, adjustment = %d\n", info.avgCharWidth, best);
    info.adjustment = best;
    return true;
}

// Within a fifth of the previous character's.
bool pitch_is_steady(const BarcodeState& state, const MatchHistory& match) {
    if (5 * std::abs(match.pitch - match.prevPitch) <= match.prevPitch) return true;
    VK_TRACE(state, "Change of pitch is too large, this pitch = %d, previous pitch = %d\n", match.pitch,
             match.prevPitch);
    return false;
}

bool generic1d_edge_match(const BarcodeState& state, GenericBarInfo& info, Measurement& measured) {
    const int modulesPerChar = info.symbology->modulesPerChar;
    const int pitch = info.match.pitch;
    info.match.moduleWidth = static_cast<float>(pitch) / modulesPerChar;

    const RepeatedDivisor twoPitches = repeated_divisor(2 * pitch);
    const auto modules_of = [&](int pixels) { return whole_modules(twoPitches, pixels, modulesPerChar, pitch); };
    // Edge k covers elements k - 1 and k; the last, past them, is the last element alone. Each is at least 1. Whether
    // any is too wide is asked once, of the widest.
    const int before = compares_with_previous(state, info) ? info.match.prevLastWidth : 0;
    int widest = 0, previous = before;
    for (int k = 0; k < measured.count; ++k) {
        const int modules = modules_of(previous + measured.widths[k]);
        widest = std::max(widest, modules);
        measured.edges[k] = std::max(1, modules);
        previous = measured.widths[k];
    }
    const int last = modules_of(previous);
    widest = std::max(widest, last);
    measured.edges[measured.count] = std::max(1, last);
    if (widest > kMaxEdgeModules) {
        if (state.trace.stream) {
            int k = 0;
            while (measured.edges[k] <= kMaxEdgeModules) ++k;
            const int pixels =
                (k > 0 ? measured.widths[k - 1] : before) + (k < measured.count ? measured.widths[k] : 0);
            VK_TRACE(state, "No match for e[%d] = %d, j = %d\n", k, pixels * modulesPerChar * 10, kMaxEdgeModules);
        }
        return false;
    }
    if (info.symbology->biWidth) {
        for (int k = 0; k <= measured.count; ++k) measured.edges[k] = std::min(measured.edges[k], kMaxMaskEdgeModules);
    }
    trace_numbers(state, "E = ", &measured.edges[1], measured.count);
    return true;
}

bool analyseRunData(const BarcodeState& state, GenericBarInfo& info, Measurement& measured) {
    trace_numbers(state, "Runs = ", measured.widths.data(), measured.count);
    if (!generic1d_width_check(state, info, measured)) return false;
    if (compares_with_previous(state, info)) {
        const bool fits =
            info.mergedCheck ? !generic1d_fix_merged_bars(state, info, measured) : pitch_is_steady(state, info.match);
        if (!fits) return false;
    }
    return generic1d_edge_match(state, info, measured);
}

int getCharacterByMask(const BarcodeState& state, const GenericBarInfo& info, const Measurement& measured) {
    const RankedElements elements = rank_elements(measured.widths.data());
    for (const int wideBars : {2, 0}) {
        const int wideSpaces = 3 - wideBars;
        VK_TRACE(state, "Consider %d wide bars and %d wide spaces\n", wideBars, wideSpaces);
        const bool plausible = wideBars > 0 ? has_two_wide_bars(elements) : has_three_wide_spaces(elements);
        if (!plausible) continue;

        const int mask = wide_mask(elements, wideBars, wideSpaces);
        VK_TRACE(state, "Character mask = %d\n", mask);
        const auto row = std::ranges::find(info.patternTable, mask, &Pattern::wideMask);
        if (row != info.patternTable.end()) return static_cast<int>(row - info.patternTable.begin());
    }
    return kNoChar;
}

// 0 when bars and spaces share the pixels as they share the pattern's modules.
int balance_against(const Pattern& pattern, const Measurement& measured) {
    return pattern.spaceModules * measured.barPixels - pattern.barModules * measured.spacePixels;
}

// How far from 0 the balance of any character may be.
int balance_limit(const GenericBarInfo& info) {
    return static_cast<int>(info.symbology->modulesPerChar * info.elementsPerChar * info.balanceFactor);
}

// Ink spread upsets the balance of all characters alike, so only one that is also unlike its predecessor is suspect.
bool is_balanced(const GenericBarInfo& info, int balance, int limit) {
    // |x| <= y, for y >= 0, as x + y within 0..2y: taken unsigned, one comparison.
    const auto within = [](int x, int y) { return static_cast<uint32_t>(x + y) <= 2 * static_cast<uint32_t>(y); };
    return within(balance - info.match.prevBalance, kBalanceChangeLimit) || within(balance, limit);
}

// The balance test of one character, which spares the first. Where all patterns of the table span as many modules, a
// pattern's balance depends on its space modules alone, and the test is worked out once for each count of them.
struct BalanceTest {
    bool applies = false;
    bool traced = false;              // applies, and a trace shows each pattern's balance
    uint32_t passing = ~uint32_t{0};  // bit s: whether patterns of s space modules pass; 0 where each is tested
    int limit = 0;
};

BalanceTest balance_test_of(const BarcodeState& state, const GenericBarInfo& info, const Measurement& measured,
                            bool balanceTest) {
    if (!balanceTest || info.charsRead == 0) return {};
    BalanceTest test{.applies = true, .traced = state.trace.stream != nullptr, .passing = 0};
    test.limit = balance_limit(info);
    const PatternIndex* const index = info.patternIndex;
    if (!indexes(index, info.patternTable) || index->spaceCounts == 0) return test;
    // With s space and b bar modules, s + b = modules: s * barPixels - b * spacePixels = s * pitch - modules * spaces.
    const int pitch = measured.barPixels + measured.spacePixels;
    for (uint32_t counts = index->spaceCounts; counts != 0; counts &= counts - 1) {
        const int spaces = std::countr_zero(counts);
        const bool passes = is_balanced(info, spaces * pitch - index->modules * measured.spacePixels, test.limit);
        test.passing |= uint32_t{passes} << spaces;
    }
    return test;
}

// Where `passing` has not told already.
bool passes_balance(const BarcodeState& state, const GenericBarInfo& info, const BalanceTest& test,
                    const Pattern& pattern, const Measurement& measured) {
    if (!test.applies) return true;
    VK_TRACE(state, "Balance %d, Prev %d\n", balance_against(pattern, measured), info.match.prevBalance);
    if (test.passing != 0) return test.passing >> pattern.spaceModules & 1;
    return is_balanced(info, balance_against(pattern, measured), test.limit);
}

// Inner edges 1 to kMaxElements - 1 of a character, one a lane.
using InnerEdges = int16_t __attribute__((vector_size(2 * (kMaxElements - 1))));
static_assert(sizeof(InnerEdges) == 16);

// The measured inner edges, and -1 in the lanes of those that the character has.
struct MeasuredInnerEdges {
    InnerEdges edges{}, lanes{};
};

// Edges 1 to kMaxElements - 1 of the measurement taken whole, then masked to those of the character.
MeasuredInnerEdges inner_edges_of(const Measurement& measured) {
    using WideInnerEdges = int32_t __attribute__((vector_size(4 * (kMaxElements - 1))));
    constexpr InnerEdges kLanes = {0, 1, 2, 3, 4, 5, 6, 7};
    WideInnerEdges wide;
    std::memcpy(&wide, &measured.edges[1], sizeof wide);
    MeasuredInnerEdges inner;
    inner.lanes = kLanes < static_cast<int16_t>(measured.count - 1);
    inner.edges = __builtin_convertvector(wide, InnerEdges) & inner.lanes;
    return inner;
}

// The squared error of the edges within the character, summed in full: nearly all patterns that get here pass. All
// lanes at once, the lanes past the character's last edge being 0 on both sides.
int edge_error(const Pattern& pattern, const MeasuredInnerEdges& measured) {
    uint64_t bytes;  // lane k holds edge k + 1
    std::memcpy(&bytes, &pattern.edges[1], sizeof bytes);
#if defined(__SSE2__)
    const __m128i edges = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>(bytes)), _mm_setzero_si128());
    const __m128i miss = _mm_sub_epi16(_mm_and_si128(edges, reinterpret_cast<__m128i>(measured.lanes)),
                                       reinterpret_cast<__m128i>(measured.edges));
    __m128i sums = _mm_madd_epi16(miss, miss);  // four sums of two squares
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
    return _mm_cvtsi128_si32(sums);
#else
    int error = 0;
    for (int lane = 0; lane < kMaxElements - 1; ++lane, bytes >>= 8) {
        const int miss = (static_cast<int>(bytes & 0xFF) & measured.lanes[lane]) - measured.edges[lane];
        error += miss * miss;
    }
    return error;
#endif
}

int outer_edge_error(const Pattern& pattern, const Measurement& measured, int modulesBefore) {
    const int last = measured.count;
    return std::abs(pattern.modules[last - 1] - measured.edges[last]) +
           std::abs(modulesBefore + pattern.modules[0] - measured.edges[0]);
}

enum class WidthOrder { kAgrees, kBarAgainstSpace, kContradicts };

// How the measured elements compare by width, pair by pair, as masks like those of Pattern.
struct WidthRelations {
    uint64_t wider = 0, narrower = 0;
    uint64_t farApart = 0;  // by more than two modules
};

WidthRelations relate_widths(const Measurement& measured, float moduleWidth) {
    // Widths are whole pixels, so one that exceeds two modules exceeds the whole pixels of two modules. Those are
    // rounded down by the conversion, as module widths are positive.
    const int twoModules = static_cast<int>(2 * moduleWidth);
    WidthRelations relations;
#if defined(__SSE2__)
    // Row k holds the pairs of element k with the elements before it, in as many bits from element_pair_bit(0, k): all
    // of a row at once, elements 0 to 7 against element k in the lanes of two vectors.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstFour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&measured.widths[0]));
    const __m128i nextFour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&measured.widths[4]));
    const __m128i above = _mm_set1_epi32(twoModules), below = _mm_set1_epi32(-twoModules);
    const auto far_apart = [&](__m128i seen) {
        return _mm_or_si128(_mm_cmpgt_epi32(seen, above), _mm_cmplt_epi32(seen, below));
    };
    for (int k = 1; k < measured.count; ++k) {
        const __m128i width = _mm_set1_epi32(measured.widths[k]);
        const __m128i seenFirst = _mm_sub_epi32(firstFour, width), seenNext = _mm_sub_epi32(nextFour, width);
        // Bytes 0 to 7 say which are wider, 8 to 15 which narrower.
        const __m128i order =
            _mm_packs_epi16(_mm_packs_epi32(_mm_cmpgt_epi32(seenFirst, zero), _mm_cmpgt_epi32(seenNext, zero)),
                            _mm_packs_epi32(_mm_cmplt_epi32(seenFirst, zero), _mm_cmplt_epi32(seenNext, zero)));
        const __m128i apart = _mm_packs_epi16(_mm_packs_epi32(far_apart(seenFirst), far_apart(seenNext)), zero);
        const auto orderBits = static_cast<uint32_t>(_mm_movemask_epi8(order));
        const auto apartBits = static_cast<uint32_t>(_mm_movemask_epi8(apart));
        const uint32_t before = (1u << k) - 1;
        const int first = element_pair_bit(0, k);
        relations.wider |= uint64_t{orderBits & before} << first;
        relations.narrower |= uint64_t{orderBits >> 8 & before} << first;
        relations.farApart |= uint64_t{apartBits & before} << first;
    }
#else
    for (int k = 1; k < measured.count; ++k) {
        for (int j = 0; j < k; ++j) {
            const uint64_t bit = uint64_t{1} << element_pair_bit(j, k);
            const int seen = measured.widths[j] - measured.widths[k];
            if (seen > 0) relations.wider |= bit;
            if (seen < 0) relations.narrower |= bit;
            if (std::abs(seen) > twoModules) relations.farApart |= bit;
        }
    }
#endif
    return relations;
}

// Pairs of two bars or of two spaces.
constexpr uint64_t kPairsOfAKind = [] {
    uint64_t mask = 0;
    for (int k = 1; k < kMaxElements; ++k) {
        for (int j = k - 2; j >= 0; j -= 2) mask |= uint64_t{1} << element_pair_bit(j, k);
    }
    return mask;
}();

// Whether the elements rank by width as the pattern's do. Between a bar and a space, ink spread may upset that. Pairs
// that the pattern gives equal widths disagree only when they are far apart.
WidthOrder compare_order(const Pattern& pattern, const WidthRelations& seen) {
    const uint64_t disagree =
        (pattern.wider & seen.narrower) | (pattern.narrower & seen.wider) | (pattern.asWide & seen.farApart);
    if (disagree & kPairsOfAKind) return WidthOrder::kContradicts;
    return disagree != 0 ? WidthOrder::kBarAgainstSpace : WidthOrder::kAgrees;
}

// Leaves the last of the best-scoring patterns in `altChar`.
BestMatch find_best_pattern(const BarcodeState& state, GenericBarInfo& info, const Measurement& measured,
                            bool balanceTest) {
    // Above two and a half pixels a module, edges that all agree need no second opinion.
    const bool edgesAreReliable = 2 * info.match.pitch > 5 * info.symbology->modulesPerChar;
    const int modulesBefore = compares_with_previous(state, info) ? info.match.prevLastModules : 0;
    const BalanceTest balance = balance_test_of(state, info, measured, balanceTest);
    BestMatch best;
    std::optional<WidthRelations> relations;  // measured when first needed
    const MeasuredInnerEdges innerEdges = inner_edges_of(measured);
    const Pattern* const table = info.patternTable.data();
    // The others would fail their edge error, which is all that they would do. So would those that cannot beat the best
    // score so far, which leave the set as it falls.
    const NearPatterns near =
        patterns_near(info.patternIndex, info.patternTable, measured.edges.data(), measured.count);
    PatternSet candidates = near.near;
    int bound = kMatchThreshold;
    const auto narrow = [&] {
        if (best.score >= bound) return;
        bound = best.score;
        const PatternSet within = scoring_within(near, bound);
        for (int word = 0; word < std::ssize(candidates); ++word) candidates[word] &= within[word];
    };
    // Returns whether the pattern is a perfect match, after which none is looked at.
    const auto consider = [&](int value) {
        const Pattern& pattern = table[value];
        int score = edge_error(pattern, innerEdges);
        if (score > bound) return false;
        const bool passes = (balance.passing >> pattern.spaceModules & 1) && !balance.traced;
        if (!passes && !passes_balance(state, info, balance, pattern, measured)) {
            best.balanceRejected = true;
            return false;
        }
        if (!relations) relations = relate_widths(measured, info.match.moduleWidth);
        const WidthOrder order = compare_order(pattern, *relations);
        if (order == WidthOrder::kContradicts) return false;

        if (score > 0 || !edgesAreReliable) {
            score += outer_edge_error(pattern, measured, modulesBefore) + (order == WidthOrder::kAgrees ? 0 : 1);
        }
        VK_TRACE(state, "(%d)", score);
        if (score > bound) return false;

        info.altChar = value;
        if (score == best.score) {
            ++best.ties;
        } else {
            best = {.value = value, .score = score, .balance = balance_against(pattern, measured)};
            narrow();
        }
        return score == 0 && order == WidthOrder::kAgrees;
    };
    for_each_pattern(candidates, consider);
    return best;
}

// What a failed match would come to, scored again without the balance test.
enum class Rescore {
    kSame,       // nothing passed the edges, or nothing was turned down and no tie counted
    kTiesAgain,  // nothing was turned down: the same patterns would tie again, and the tie be counted once more
    kMayDiffer,  // the test turned a pattern down
};

int match_by_score(const BarcodeState& state, GenericBarInfo& info, const Measurement& measured, bool balanceTest,
                   Rescore& rescore) {
    const BestMatch best = find_best_pattern(state, info, measured, balanceTest);
    rescore = best.balanceRejected ? Rescore::kMayDiffer : best.ties > 0 ? Rescore::kTiesAgain : Rescore::kSame;
    VK_TRACE(state, "\nBest = %d, Alt = %d, Score = %d\n\n", best.value, info.altChar, best.score);
    if (best.ties > 0 && (++info.match.tieCounter > info.tieLimit || best.ties >= info.tieLimit)) return kNoChar;
    if (best.value != kNoChar) info.match.prevBalance = best.balance;
    return best.value;
}

// With `rescore`, a character that fails the balance test is scored again without it, where that could end otherwise:
// as matching again in full would, since nothing before the scoring depends on the test. A tie that only repeats
// itself is counted without the scoring. Once more, a tie ends the match as before, as the counter only grows.
int score_char(const BarcodeState& state, GenericBarInfo& info, const Measurement& measured, bool balanceTest,
               bool rescore) {
    for (;;) {
        Rescore again = Rescore::kSame;
        const int value = match_by_score(state, info, measured, balanceTest, again);
        if (value != kNoChar || !rescore || again == Rescore::kSame) return value;
        if (again == Rescore::kTiesAgain) {
            ++info.match.tieCounter;
            return kNoChar;
        }
        info.altChar = kNoChar;
        balanceTest = rescore = false;
    }
}

// `rescore` as for score_char.
int generic1d_match_char(const BarcodeState& state, GenericBarInfo& info, bool balanceTest, bool rescore) {
    info.altChar = kNoChar;
    info.adjustment = 0;
    Measurement measured;
    if (!take_widths(info, measured) || info.charsRead >= kMaxChars) return kNoChar;
    if (!analyseRunData(state, info, measured)) {
        VK_TRACE(state, "analyseRunData returned -1\n");
        return info.allowUnknown && info.adjustment != 0 ? kUnknownChar : kNoChar;
    }

    int value = kNoChar;
    if (info.symbology->biWidth) {
        value = getCharacterByMask(state, info, measured);
        VK_TRACE(state, "getCharacterByMask returned %d\n", value);
        if (value == kNoChar && info.allowUnknown && info.index + info.runsPerChar < info.nRuns) return kUnknownChar;
    } else {
        value = score_char(state, info, measured, balanceTest, rescore);
    }
    if (value == kNoChar) return kNoChar;

    const int last = measured.count - 1;
    info.match.hasPrevious = true;
    info.match.prevPitch = info.match.pitch;
    info.match.prevLastWidth = info.runs[info.index + last];
    info.match.prevLastModules = info.patternTable[value].modules[last];
    return value;
}

}  // namespace

// The matcher takes a pattern only where its inner edges miss those measured by no more than the threshold, and where
// the elements of either colour rank by width as the pattern's do. Neither depends on the characters read before, nor
// on a width offset, which adds to each bar what it takes from the space beside it.
bool generic1d_may_read_as(const BarInfo& barInfo, const Run* runs, int value) {
    const auto& info = static_cast<const GenericBarInfo&>(barInfo);
    if (value >= std::ssize(info.patternTable)) return true;
    const int modulesPerChar = info.symbology->modulesPerChar;
    Measurement measured;
    measured.widths = {};
    measured.edges = {};
    measured.count = info.elementsPerChar;
    std::copy_n(runs, measured.count, measured.widths.begin());
    const int pitch = sum_runs(runs, measured.count);
    if (pitch < modulesPerChar) return false;

    const RepeatedDivisor twoPitches = repeated_divisor(2 * pitch);
    for (int k = 1; k < measured.count; ++k) {
        const int modules = whole_modules(twoPitches, runs[k - 1] + runs[k], modulesPerChar, pitch);
        if (modules > kMaxEdgeModules) return false;
        measured.edges[k] = std::max(1, modules);
    }
    const Pattern& pattern = info.patternTable[value];
    if (edge_error(pattern, inner_edges_of(measured)) > kMatchThreshold) return false;
    const float moduleWidth = static_cast<float>(pitch) / modulesPerChar;
    return compare_order(pattern, relate_widths(measured, moduleWidth)) != WidthOrder::kContradicts;
}

int generic1d_char_check(BarcodeState& state, BarInfo& barInfo, int index) {
    auto& info = static_cast<GenericBarInfo&>(barInfo);
    if (index + info.elementsPerChar > info.nRuns) {
        VK_TRACE(state, "Index overflow is %d, Length is %d\n", index, info.nRuns);
        return kNoChar;
    }
    info.index = index;
    // A trace shows the second match without the balance test in full, even where it only repeats the first.
    const bool traced = state.trace.stream != nullptr;
    const int value = generic1d_match_char(state, info, true, !traced);
    VK_TRACE(state, "generic1d_char_check: return value = %d, barInfo->biWidth = %d\n", value, info.symbology->biWidth);
    if (value >= 0 || info.symbology->biWidth || !traced) return value;
    return generic1d_match_char(state, info, false, false);
}

}  // namespace vemrak
