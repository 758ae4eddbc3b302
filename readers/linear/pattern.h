// The characters of a linear symbology, as the widths of their bars and spaces.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vemrak {

constexpr int kMaxElements = 9;

struct Pattern {
    std::array<uint8_t, kMaxElements> modules{};  // of each element, bar first
    uint8_t barModules = 0, spaceModules = 0;
    uint16_t wideMask = 0;  // bit k: element k is wider than one module
    // Entry k, from 1: the modules from the edge before element k - 1 to the one before element k + 1.
    std::array<uint8_t, kMaxElements> edges{};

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
