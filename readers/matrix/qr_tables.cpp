/*
 * Looks up constant tables for the number of codewords and blocks of a QR Code symbol and for the
 * lines on which its alignment patterns are centred. Versions count from 1, so both functions read
 * row version - 1, and they leave it to the caller to pass a version that the chosen table has.
 * The capacity tables must also pass an arithmetic check while the program is compiled, so a
 * mistyped figure that breaks the check stops the build. Nothing here changes at run time, so the
 * functions depend on no order of calls.
 */
#include "readers/matrix/qr_tables.h"

#include <algorithm>
#include <array>

namespace vemrak {
namespace {

// The arrays are in the order of QrLevel; error-correction codewords are counted over all blocks.
struct VersionCapacity {
    // Does not depend on the level: a higher level only moves codewords from data to error
    // correction. Version 1 has 26 at each level, of which 26 - 7 = 19 are data at kL and 26 - 17
    // = 9 at kH.
    int codewords;
    std::array<int, 4> errorCodewords;
    // Need not divide `codewords`: version 5 of Model 2 spreads 134 codewords over 4 blocks at kQ,
    // which leaves 2 over, so its blocks cannot all have the same length.
    std::array<int, 4> blocks;
};

// ISO/IEC 18004, error-correction characteristics.
constexpr VersionCapacity kModel2Capacities[kQrMaxVersion] = {
    {.codewords = 26, .errorCodewords = {7, 10, 13, 17}, .blocks = {1, 1, 1, 1}},
    {.codewords = 44, .errorCodewords = {10, 16, 22, 28}, .blocks = {1, 1, 1, 1}},
    {.codewords = 70, .errorCodewords = {15, 26, 36, 44}, .blocks = {1, 1, 2, 2}},
    {.codewords = 100, .errorCodewords = {20, 36, 52, 64}, .blocks = {1, 2, 2, 4}},
    {.codewords = 134, .errorCodewords = {26, 48, 72, 88}, .blocks = {1, 2, 4, 4}},
    {.codewords = 172, .errorCodewords = {36, 64, 96, 112}, .blocks = {2, 4, 4, 4}},
    {.codewords = 196, .errorCodewords = {40, 72, 108, 130}, .blocks = {2, 4, 6, 5}},
    {.codewords = 242, .errorCodewords = {48, 88, 132, 156}, .blocks = {2, 4, 6, 6}},
    {.codewords = 292, .errorCodewords = {60, 110, 160, 192}, .blocks = {2, 5, 8, 8}},
    {.codewords = 346, .errorCodewords = {72, 130, 192, 224}, .blocks = {4, 5, 8, 8}},
    {.codewords = 404, .errorCodewords = {80, 150, 224, 264}, .blocks = {4, 5, 8, 11}},
    {.codewords = 466, .errorCodewords = {96, 176, 260, 308}, .blocks = {4, 8, 10, 11}},
    {.codewords = 532, .errorCodewords = {104, 198, 288, 352}, .blocks = {4, 9, 12, 16}},
    {.codewords = 581, .errorCodewords = {120, 216, 320, 384}, .blocks = {4, 9, 16, 16}},
    {.codewords = 655, .errorCodewords = {132, 240, 360, 432}, .blocks = {6, 10, 12, 18}},
    {.codewords = 733, .errorCodewords = {144, 280, 408, 480}, .blocks = {6, 10, 17, 16}},
    {.codewords = 815, .errorCodewords = {168, 308, 448, 532}, .blocks = {6, 11, 16, 19}},
    {.codewords = 901, .errorCodewords = {180, 338, 504, 588}, .blocks = {6, 13, 18, 21}},
    {.codewords = 991, .errorCodewords = {196, 364, 546, 650}, .blocks = {7, 14, 21, 25}},
    {.codewords = 1085, .errorCodewords = {224, 416, 600, 700}, .blocks = {8, 16, 20, 25}},
    {.codewords = 1156, .errorCodewords = {224, 442, 644, 750}, .blocks = {8, 17, 23, 25}},
    {.codewords = 1258, .errorCodewords = {252, 476, 690, 816}, .blocks = {9, 17, 23, 34}},
    {.codewords = 1364, .errorCodewords = {270, 504, 750, 900}, .blocks = {9, 18, 25, 30}},
    {.codewords = 1474, .errorCodewords = {300, 560, 810, 960}, .blocks = {10, 20, 27, 32}},
    {.codewords = 1588, .errorCodewords = {312, 588, 870, 1050}, .blocks = {12, 21, 29, 35}},
    {.codewords = 1706, .errorCodewords = {336, 644, 952, 1110}, .blocks = {12, 23, 34, 37}},
    {.codewords = 1828, .errorCodewords = {360, 700, 1020, 1200}, .blocks = {12, 25, 34, 40}},
    {.codewords = 1921, .errorCodewords = {390, 728, 1050, 1260}, .blocks = {13, 26, 35, 42}},
    {.codewords = 2051, .errorCodewords = {420, 784, 1140, 1350}, .blocks = {14, 28, 38, 45}},
    {.codewords = 2185, .errorCodewords = {450, 812, 1200, 1440}, .blocks = {15, 29, 40, 48}},
    {.codewords = 2323, .errorCodewords = {480, 868, 1290, 1530}, .blocks = {16, 31, 43, 51}},
    {.codewords = 2465, .errorCodewords = {510, 924, 1350, 1620}, .blocks = {17, 33, 45, 54}},
    {.codewords = 2611, .errorCodewords = {540, 980, 1440, 1710}, .blocks = {18, 35, 48, 57}},
    {.codewords = 2761, .errorCodewords = {570, 1036, 1530, 1800}, .blocks = {19, 37, 51, 60}},
    {.codewords = 2876, .errorCodewords = {570, 1064, 1590, 1890}, .blocks = {19, 38, 53, 63}},
    {.codewords = 3034, .errorCodewords = {600, 1120, 1680, 1980}, .blocks = {20, 40, 56, 66}},
    {.codewords = 3196, .errorCodewords = {630, 1204, 1770, 2100}, .blocks = {21, 43, 59, 70}},
    {.codewords = 3362, .errorCodewords = {660, 1260, 1860, 2220}, .blocks = {22, 45, 62, 74}},
    {.codewords = 3532, .errorCodewords = {720, 1316, 1950, 2310}, .blocks = {24, 47, 65, 77}},
    {.codewords = 3706, .errorCodewords = {750, 1372, 2040, 2430}, .blocks = {25, 49, 68, 81}},
};

// The same version can differ between the models, so a version without its model does not pick a
// row: version 2 has 46 codewords here and 44 in Model 2.
constexpr VersionCapacity kModel1Capacities[kQrMaxModel1Version] = {
    {.codewords = 26, .errorCodewords = {7, 10, 13, 17}, .blocks = {1, 1, 1, 1}},
    {.codewords = 46, .errorCodewords = {10, 16, 22, 30}, .blocks = {1, 1, 1, 1}},
    {.codewords = 72, .errorCodewords = {15, 28, 36, 48}, .blocks = {1, 1, 1, 1}},
    {.codewords = 100, .errorCodewords = {20, 40, 50, 66}, .blocks = {1, 1, 1, 1}},
    {.codewords = 134, .errorCodewords = {26, 52, 66, 88}, .blocks = {1, 1, 1, 2}},
    {.codewords = 170, .errorCodewords = {34, 64, 84, 112}, .blocks = {1, 2, 2, 2}},
    {.codewords = 212, .errorCodewords = {42, 80, 104, 138}, .blocks = {1, 2, 2, 3}},
    {.codewords = 256, .errorCodewords = {48, 96, 128, 168}, .blocks = {2, 2, 2, 3}},
    {.codewords = 306, .errorCodewords = {60, 120, 150, 204}, .blocks = {2, 2, 3, 3}},
    {.codewords = 358, .errorCodewords = {68, 136, 174, 232}, .blocks = {2, 2, 3, 4}},
    {.codewords = 416, .errorCodewords = {80, 160, 208, 270}, .blocks = {2, 4, 4, 5}},
    {.codewords = 476, .errorCodewords = {92, 184, 232, 310}, .blocks = {2, 4, 4, 5}},
    {.codewords = 542, .errorCodewords = {108, 208, 264, 348}, .blocks = {3, 4, 4, 6}},
    {.codewords = 610, .errorCodewords = {120, 240, 300, 396}, .blocks = {3, 4, 5, 6}},
};

// Checks one row at all four levels. It has to stay constexpr, since the assertions below call it
// during compilation.
constexpr bool divides_into_blocks(const VersionCapacity& capacity) {
    for (size_t level = 0; level < capacity.blocks.size(); ++level) {
        // Each block gets the same number of error-correction codewords, so the total must divide
        // evenly: 72 over 4 blocks gives 18 each.
        if (capacity.errorCodewords[level] % capacity.blocks[level] != 0) return false;
        // Also covers the longer blocks of an uneven split, because a total within blocks * 255
        // stays within 255 a block when rounded up. Version 8 of Model 1 has 256 codewords, one
        // too many for a single block, and passes with 2.
        if (capacity.codewords > capacity.blocks[level] * kQrMaxBlockLength) return false;
    }
    return true;
}
// A row left out would leave zeros at the end of the table. The check would then compute 0 % 0,
// which is no constant expression, so that mistake does not compile either.
static_assert(std::ranges::all_of(kModel2Capacities, divides_into_blocks));
static_assert(std::ranges::all_of(kModel1Capacities, divides_into_blocks));

// ISO/IEC 18004, annex E. Each row ends at its first zero.
constexpr std::array<int, 7> kAlignmentCoordinates[kQrMaxVersion] = {
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
};

}  // namespace

// The range of `version` depends on `model`: 1 to 14 for k1, 1 to 40 for k2. For k2, version 5 and
// kQ the result is 134 codewords, 72 of them error correction, in 4 blocks, which leaves 62 for
// data.
QrCapacity qr_capacity(QrModel model, int version, QrLevel level) {
    const VersionCapacity& row = model == QrModel::k1 ? kModel1Capacities[version - 1] : kModel2Capacities[version - 1];
    // Relies on the enumerators of QrLevel counting up from 0 in the order L, M, Q, H; reordering
    // them would silently pick the wrong column.
    const auto column = static_cast<size_t>(level);
    return {.codewords = row.codewords, .errorCodewords = row.errorCodewords[column], .blocks = row.blocks[column]};
}

// The span points into the constant table, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const int> qr_alignment_coordinates(int version) {
    // Must be a reference: a span over a local copy of the row would dangle on return.
    const auto& row = kAlignmentCoordinates[version - 1];
    // Zero can mark the end because no coordinate is smaller than 6. A full row, as for version
    // 40, has no zero, so the search stops at the end of the array and all seven are returned.
    return {row.begin(), std::ranges::find(row, 0)};
}

}  // namespace vemrak
