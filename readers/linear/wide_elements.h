// Tells the three wide elements of a Code 39 character from the six narrow ones, by rank rather than by a threshold.
#pragma once

#include <array>

namespace vemrak {

struct Element {
    int width = 0;
    int number = 0;  // within the character: bars are even
};

// Widest first; of equal widths the earlier element.
struct RankedElements {
    std::array<Element, 5> bars;
    std::array<Element, 4> spaces;
};

template <typename Width>
RankedElements rank_elements(const Width* widths) {
    const auto insert = [&](auto& ranked, int number) {
        int place = number / 2;
        for (; place > 0 && ranked[place - 1].width < widths[number]; --place) ranked[place] = ranked[place - 1];
        ranked[place] = {.width = widths[number], .number = number};
    };
    RankedElements elements;
    for (int number = 0; number < 9; number += 2) insert(elements.bars, number);
    for (int number = 1; number < 9; number += 2) insert(elements.spaces, number);
    return elements;
}

// Whether two bars and one space stand out, and are of a size. In $ / + and %, a pixel of noise can single out two of
// the narrow bars and one of the wide spaces; those give themselves away by three spaces wider than every bar.
inline bool has_two_wide_bars(const RankedElements& elements) {
    const auto bar = [&](int rank) { return elements.bars[rank].width; };
    const int wideSpace = elements.spaces[0].width;
    const bool standOut =
        bar(1) != bar(2) && wideSpace != elements.spaces[1].width && bar(1) - bar(2) >= bar(2) - bar(3) - 1;
    const bool ofASize = 2 * bar(1) >= bar(0) && 5 * wideSpace >= 2 * bar(0) && 5 * bar(1) >= 2 * wideSpace;
    return standOut && ofASize && elements.spaces[2].width <= bar(0);
}

inline bool has_three_wide_spaces(const RankedElements& elements) {
    const int third = elements.spaces[2].width;
    return third != elements.spaces[3].width && third >= elements.bars[0].width &&
           2 * third >= elements.spaces[0].width;
}

// The Pattern::wideMask of a character whose widest bars and spaces are its wide elements.
inline int wide_mask(const RankedElements& elements, int wideBars, int wideSpaces) {
    int mask = 0;
    for (int rank = 0; rank < wideBars; ++rank) mask |= 1 << elements.bars[rank].number;
    for (int rank = 0; rank < wideSpaces; ++rank) mask |= 1 << elements.spaces[rank].number;
    return mask;
}

}  // namespace vemrak
