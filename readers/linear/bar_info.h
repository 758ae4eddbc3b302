// The record of one character-by-character read of a linear symbol.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/candidate.h"
#include "engine/runs.h"

namespace vemrak {

constexpr int kNoChar = -1;
constexpr int kUnknownChar = 129;  // there is a character, but which is not known; as a byte, kUnknownCharacter
constexpr int kMaxChars = 998;
constexpr int kMaxResyncChars = 20;

// Lives on the reader's stack for one call. A reader with fields of its own derives a record from this one, and casts
// back to it in its `readCharFunc`. Declare it without an initialiser, so that the arrays are not cleared.
struct BarInfo {
    // The symbology.
    int elementsPerChar = 0;  // bars and spaces
    int runsPerChar = 0;      // the same, with the gap between characters if there is one
    // Reads the character at run `index` for a resynchronisation; it may also set `altChar` and `adjustment`.
    int (*readCharFunc)(BarcodeState& state, BarInfo& info, int index) = nullptr;
    // Whether `readCharFunc` may give `value`, or leave it in `altChar`, for a character of the runs from `runs`,
    // whatever was read before it. Null where only the reading tells, or where characters do not always follow each
    // other at `runsPerChar`.
    bool (*mayReadCharFunc)(const BarInfo& info, const Run* runs, int value) = nullptr;

    // The line being read: the candidate's, or `ownedRuns` after a resynchronisation or a pruning.
    const Run* runs = nullptr;
    int nRuns = 0;
    RunArray ownedRuns;
    int quietWidth = 0;

    // The symbol.
    int symbolStart = 0;  // run index of the first bar, on the candidate's line
    int symbolRuns = 0;
    int startPos = 0;
    int lhsRow = 0, rhsRow = 0;  // the rows on which the start and the latest character were read
    uint32_t flags = 0;          // ReportFlag

    // The current character.
    int index = 0;
    int markIndex = 0;  // the run at pixel position `iEnd`; it trails `index` until advance_end
    int iEnd = 0;
    int charValue = kNoChar;
    int altChar = kNoChar;  // the next most likely reading
    int adjustment = 0;     // runs that the character has beyond the usual: split bars add, merged bars take away
    bool firstChar = true;
    int charWidth = 0, prevCharWidth = 0;
    float avgCharWidth = 0;  // with the gap; a resynchronisation places its window by it

    // The characters so far. They may hold zeros and are not terminated.
    int charsRead = 0;
    std::array<uint8_t, kMaxChars> text;
    std::array<uint8_t, kMaxChars> altText;

    // Resynchronisation.
    int resyncChars = 0;                        // so many characters are found again on the other line
    std::array<int, kMaxResyncChars> posTable;  // where character c starts, at c % resyncChars
    int resyncStride = 0;                       // the row offset that succeeded last
    int lastResyncCount = 0;                    // `charsRead` at that time
};

// Pixels from the start of run `first` to the start of run `last`, as far as the line goes; negative when going back.
inline int distance_between_runs(const BarInfo& info, int first, int last) {
    const int from = std::clamp(std::min(first, last), 0, info.nRuns);
    const int to = std::clamp(std::max(first, last), 0, info.nRuns);
    const int pixels = sum_runs(info.runs + from, to - from);
    return first <= last ? pixels : -pixels;
}

// Brings `markIndex` and `iEnd` to `index`, and returns the pixels that they moved.
inline int advance_end(BarInfo& info) {
    const int pixels = distance_between_runs(info, info.markIndex, info.index);
    info.iEnd += pixels;
    info.markIndex = info.index;
    return pixels;
}

// Records a character that starts at `iEnd`. The caller keeps `charsRead` below kMaxChars and moves `index` on.
inline void store_char(BarInfo& info, int value, int alternative = kNoChar) {
    info.posTable[info.charsRead % info.resyncChars] = info.iEnd;
    info.text[info.charsRead] = static_cast<uint8_t>(value);
    info.altText[info.charsRead] = static_cast<uint8_t>(alternative);
    ++info.charsRead;
    info.firstChar = false;
}

inline std::span<uint8_t> chars_read(BarInfo& info) {
    return std::span(info.text).first(info.charsRead);
}

inline std::span<uint8_t> alternatives_read(BarInfo& info) {
    return std::span(info.altText).first(info.charsRead);
}

inline std::string_view text_read(const BarInfo& info) {
    return {reinterpret_cast<const char*>(info.text.data()), static_cast<size_t>(info.charsRead)};
}

// The value for `Pass::barEnd` of a symbol that ends at `iEnd`. It counts in the candidate's runs, whichever line the
// read has moved to.
inline int last_run_of_symbol(const Candidate& candidate, const BarInfo& info) {
    int last = candidate.index;
    int end = candidate.pos + candidate.runs[last];
    while (last + 1 < candidate.nRuns && end + candidate.runs[last + 1] <= info.iEnd) end += candidate.runs[++last];
    return last;
}

}  // namespace vemrak
