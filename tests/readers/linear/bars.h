// Linear symbols as lists of pixel widths, for tests that spoil single bars and spaces.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {

// Bars and spaces in turn, from the first bar to the last.
using Bars = std::vector<int>;

inline Bars bars_of(const Symbol& symbol) {
    const std::string row = encode(symbol).front();
    Bars bars;
    for (size_t module = row.find('#'); module <= row.rfind('#'); ++module) {
        if (bars.empty() || row[module] != row[module - 1]) bars.push_back(0);
        bars.back() += symbol.modulePixels;
    }
    return bars;
}

inline Bars operator+(Bars first, const Bars& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bars slice(const Bars& bars, size_t first, size_t count) {
    return {bars.begin() + first, bars.begin() + first + count};
}

// A negative `pixels` starves the bars of ink.
inline Bars with_ink_spread(Bars bars, int pixels) {
    for (size_t i = 0; i < bars.size(); ++i) bars[i] += i % 2 == 0 ? pixels : -pixels;
    return bars;
}

// Moves the edge between element `index` and the next to the right.
inline Bars with_edge_moved(Bars bars, size_t index, int pixels) {
    bars[index] += pixels;
    bars[index + 1] -= pixels;
    return bars;
}

// A one-pixel stripe of the other colour down the middle of element `index`.
inline Bars with_element_split(Bars bars, size_t index) {
    const int width = bars[index];
    bars[index] = width / 2;
    bars.insert(bars.begin() + index + 1, {1, width - width / 2 - 1});
    return bars;
}

inline Image draw_bars(const Bars& bars, int height = 60) {
    return draw_elements(bars, 1, height, 60);
}

inline Texts read_bars(Session& session, const Bars& bars) {
    return values(session.scan(draw_bars(bars), Depth::kBlackAndWhite));
}

inline std::string random_text(std::mt19937& random, std::string_view alphabet, size_t length) {
    std::string text(length, ' ');
    for (char& character : text) character = alphabet[random() % alphabet.size()];
    return text;
}

inline std::string printable_ascii() {
    std::string text;
    for (char character = ' '; character <= '~'; ++character) text += character;
    return text;
}

}  // namespace vemrak::test
