// What the DataBar readers keep from line to line: the rows of stacked symbols.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace vemrak {

struct DatabarCharacter {
    int value = -1;
    int checksumPart = 0;

    bool operator==(const DatabarCharacter&) const = default;
};

// The left or the right half of a DataBar symbol, which DataBar Stacked prints as its top and bottom row.
struct DatabarHalf {
    int finder = -1;
    DatabarCharacter outer, inner;

    bool operator==(const DatabarHalf&) const = default;
};

// A DataBar Stacked symbol. It has both halves only once they have passed the checksum together.
struct StackedDatabar {
    std::optional<DatabarHalf> top, bottom;
    int skewSlope = 0;
    bool skewHalfStep = false;
    int rowWidth = 0;  // pixels
    int line = 0;      // where the row was first seen: its line of the pass
    int centre = 0;    // and the pixel along that line halfway across the row, counted as a forward reading counts
};

constexpr int kMaxExpandedFinders = 11;
constexpr int kMaxExpandedCharacters = 2 * kMaxExpandedFinders;

// A DataBar Expanded symbol, or one row of a stacked one. Finder f stands between characters 2f and 2f + 1.
struct ExpandedRecord {
    std::array<int, kMaxExpandedFinders> finders{};  // codes 0xA1 to 0xF2
    std::array<DatabarCharacter, kMaxExpandedCharacters> characters{};
    int finderCount = 0;
    int characterCount = 0;

    bool operator==(const ExpandedRecord&) const = default;
};

struct DatabarTables {
    std::vector<StackedDatabar> halves;
    std::vector<ExpandedRecord> rows;
};

}  // namespace vemrak
