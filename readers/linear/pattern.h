// The characters of a linear symbology, as the widths of their bars and spaces.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vemrak {

constexpr int kMaxElements = 9;

// The bit of the pair of elements j < k in a mask of pairs.
constexpr int element_pair_bit(int j, int k) {
    return k * (k - 1) / 2 + j;
}

struct Pattern {
    std::array<uint8_t, kMaxElements> modules{};  // of each element, bar first
    uint8_t barModules = 0, spaceModules = 0;
    uint16_t wideMask = 0;  // bit k: element k is wider than one module
    // Entry k, from 1: the modules from the edge before element k - 1 to the one before element k + 1.
    std::array<uint8_t, kMaxElements> edges{};
    // Masks of pairs of elements (see element_pair_bit): the first is wider than the second, narrower, or as wide.
    uint64_t wider = 0, narrower = 0, asWide = 0;

    // One decimal digit an element, as the standards print them.
    constexpr Pattern(int widths) {
        int count = 0;
        for (int rest = widths; rest > 0; rest /= 10) ++count;
        for (int k = count - 1; k >= 0; --k, widths /= 10) {
            modules[k] = static_cast<uint8_t>(widths % 10);
            (k % 2 == 0 ? barModules : spaceModules) += modules[k];
            if (modules[k] > 1) wideMask |= static_cast<uint16_t>(1 << k);
        }
        for (int k = 1; k < kMaxElements; ++k) edges[k] = static_cast<uint8_t>(modules[k - 1] + modules[k]);
        for (int k = 1; k < kMaxElements; ++k) {
            for (int j = 0; j < k; ++j) {
                const uint64_t bit = uint64_t{1} << element_pair_bit(j, k);
                (modules[j] > modules[k] ? wider : modules[j] < modules[k] ? narrower : asWide) |= bit;
            }
        }
    }
};

constexpr bool every_pattern_spans(std::span<const Pattern> patterns, int modules) {
    return std::ranges::all_of(patterns, [=](const Pattern& p) { return p.barModules + p.spaceModules == modules; });
}

constexpr bool all_patterns_differ(std::span<const Pattern> patterns) {
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (std::ranges::count(patterns, patterns[i].modules, &Pattern::modules) > 1) return false;
    }
    return true;
}

}  // namespace vemrak
