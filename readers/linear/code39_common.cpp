#include "readers/linear/code39_common.h"

#include <cstdlib>

#include "engine/record.h"
#include "engine/state.h"

namespace vemrak {
namespace {

static_assert(all_patterns_differ(kCode39Patterns));

constexpr int kCheckModulus = 43;

// The scale of the alternative match, on which wide to narrow is 2.6 to 1.
constexpr int kNarrowUnits = 10, kWideUnits = 26;
constexpr int kCharUnits = 6 * kNarrowUnits + 3 * kWideUnits;
constexpr int kMinAltScore = 37;

// How many pixels of each colour (0 dark, 1 light) have their centre in each unit.
using PixelCounts = std::array<std::array<int, kCharUnits>, 2>;

int spread(int a, int b, int c) {
    return std::max({a, b, c}) - std::min({a, b, c});
}

// Whether the elements of the start character that should be equal are nearly so.
bool has_even_start_elements(const Run* r) {
    const int tolerance = std::max(4, sum_runs(r, kCode39Elements) / 24);
    return spread(r[0], r[2], r[8]) <= tolerance && spread(r[3], r[5], r[7]) <= tolerance &&
           std::abs(r[4] - r[6]) <= tolerance && std::abs(r[1] - r[4]) <= 2 * tolerance &&
           std::abs(r[1] - r[6]) <= 2 * tolerance;
}

void skip_first_bar(BarcodeState& state, BarInfo& info) {
    info.index += 2;
    advance_end(info);
    info.symbolStart = info.index;
    info.startPos = info.iEnd;
    if (has_code39_start_shape(info.runs + info.index)) state.pass.retestMask |= kCode39Bit;
}

PixelCounts count_pixels(std::span<const Run> window, int total) {
    PixelCounts counts{};
    int pixel = 0;
    for (size_t run = 0; run < window.size(); ++run) {
        for (const int end = pixel + window[run]; pixel < end; ++pixel) {
            ++counts[run % 2][(kCharUnits * pixel + kCharUnits / 2) / total];
        }
    }
    return counts;
}

// counts[colour][u] summed over the units before u, so that a pattern's vote costs a few additions an element.
using PixelSums = std::array<std::array<int, kCharUnits + 1>, 2>;

PixelSums running_sums(const PixelCounts& counts) {
    PixelSums sums{};
    for (int colour = 0; colour < 2; ++colour) {
        for (int unit = 0; unit < kCharUnits; ++unit)
            sums[colour][unit + 1] = sums[colour][unit] + counts[colour][unit];
    }
    return sums;
}

// A pixel of the pattern's colour counts for it; one of the other colour against it, unless it lies at an edge: in
// the last unit of an element, or in the second unit of any element but the first.
int vote(const Pattern& pattern, const PixelCounts& counts, const PixelSums& sums) {
    int score = 0, start = 0;
    for (int element = 0; element < kCode39Elements; ++element) {
        const int end = start + (pattern.modules[element] == 1 ? kNarrowUnits : kWideUnits);
        const int own = element % 2, other = 1 - own;
        const int against = sums[other][end - 1] - sums[other][start] - (element > 0 ? counts[other][start + 1] : 0);
        score += sums[own][end] - sums[own][start] - against;
        start = end;
    }
    return score;
}

// Anything that is no data character counts 0.
int check_value(char character) {
    const size_t value = kCode39Characters.substr(1).find(character);
    return value == std::string_view::npos ? 0 : static_cast<int>(value);
}

}  // namespace

bool has_code39_start_widths(const BarcodeState& state, const Run* r) {
    const auto [narrowest, widest] = std::ranges::minmax(std::span(r, kCode39Elements));
    if (narrowest == 0 || state.engine.BiWidthMaxRatio * narrowest < widest) return false;
    return !state.settings->Code39NeedStartStop || has_even_start_elements(r);
}

bool code39_start_test(BarcodeState& state, BarInfo& info) {
    VK_TRACE(state, "Code 39 Start Test Pattern\n");
    const Run* r = info.runs + info.index;
    const bool needStartStop = state.settings->Code39NeedStartStop;
    if (needStartStop && !has_code39_start_shape(r)) {
        if (!state.pass.runningRetest) skip_first_bar(state, info);
        return false;
    }
    if (state.pass.runningRetest) info.flags |= kDoubtful;
    VK_TRACE(state, "Basic tests passed\n");
    if (!has_code39_start_widths(state, r)) return false;
    info.avgCharWidth = static_cast<float>(sum_runs(r, kCode39Runs));
    return true;
}

int code39_alt_match(const BarcodeState& state, std::span<const Run> window) {
    const int length = static_cast<int>(window.size());
    const int total = sum_runs(window.data(), length);
    if (length == kCode39Elements || total < kMinAltScore) return kNoChar;

    const PixelCounts counts = count_pixels(window, total);
    const PixelSums sums = running_sums(counts);
    int best = kNoChar, bestScore = kMinAltScore - 1;
    for (int index = 0; index < std::ssize(kCode39Patterns); ++index) {
        const int score = vote(kCode39Patterns[index], counts, sums);
        if (score < bestScore) continue;
        best = score > bestScore ? index : kNoChar;
        bestScore = score;
    }
    if (best != kNoChar) VK_TRACE(state, "Alt match returning %c for length %d\n", kCode39Characters[best], length);
    return best;
}

bool code39_apply_checksum(const BarcodeState& state, std::string& text) {
    if (!state.settings->Code39Checksum) return true;
    if (text.empty()) return false;
    int sum = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) sum += check_value(text[i]);
    if (text.back() != kCode39Characters[1 + sum % kCheckModulus]) return false;
    if (!state.settings->ShowCheckDigit) text.pop_back();
    return true;
}

const char* code39_type_name(const BarcodeState& state) {
    return state.settings->ExtendedCode39 ? kCode39ExtendedType : kCode39Type;
}

}  // namespace vemrak
