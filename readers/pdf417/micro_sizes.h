// The sizes of MicroPDF417, which a symbol tells by the row addresses that its rows begin with.
#pragma once

#include "readers/pdf417/patterns.h"

namespace vemrak {

struct MicroPdf417Size {
    int dataColumns, rows, ecCount;
    int left, centre, right;  // the addresses of the first row; 0 where any will do
};

// ISO/IEC 24728. A part of one size can look like a part of another; the first wins.
// clang-format off
inline constexpr MicroPdf417Size kMicroPdf417Sizes[] = {
    {.dataColumns = 1, .rows = 11, .ecCount =  7, .left =  1, .right =  9},
    {.dataColumns = 1, .rows = 14, .ecCount =  7, .left =  8, .right =  8},
    {.dataColumns = 1, .rows = 17, .ecCount =  7, .left = 36, .right = 36},
    {.dataColumns = 1, .rows = 20, .ecCount =  8, .left = 19, .right = 19},
    {.dataColumns = 1, .rows = 24, .ecCount =  8, .left =  9, .right = 17},
    {.dataColumns = 1, .rows = 28, .ecCount =  8, .left = 25, .right = 33},

    {.dataColumns = 2, .rows =  8, .ecCount =  8, .left =  1, .right =  1},
    {.dataColumns = 2, .rows = 14, .ecCount =  9, .left =  8, .right =  8},
    {.dataColumns = 2, .rows = 17, .ecCount = 10, .left = 36, .right = 36},
    {.dataColumns = 2, .rows = 20, .ecCount = 11, .left = 19, .right = 19},
    {.dataColumns = 2, .rows = 11, .ecCount =  9, .left =  1, .right =  9},
    {.dataColumns = 2, .rows = 23, .ecCount = 13, .left =  9, .right = 17},
    {.dataColumns = 2, .rows = 26, .ecCount = 15, .left = 27, .right = 35},

    {.dataColumns = 3, .rows =  6, .ecCount = 12, .left =  1, .centre =  1, .right =  1},
    {.dataColumns = 3, .rows =  8, .ecCount = 14, .left =  7, .centre =  7, .right =  7},
    {.dataColumns = 3, .rows = 10, .ecCount = 16, .left = 15, .centre = 15, .right = 15},
    {.dataColumns = 3, .rows = 12, .ecCount = 18, .left = 25, .centre = 25, .right = 25},
    {.dataColumns = 3, .rows = 15, .ecCount = 21, .left = 37, .centre = 37, .right = 37},
    {.dataColumns = 3, .rows = 26, .ecCount = 32, .left =  1, .centre =  9, .right = 17},
    {.dataColumns = 3, .rows = 32, .ecCount = 38, .left = 21, .centre = 29, .right = 37},
    {.dataColumns = 3, .rows = 20, .ecCount = 26, .left =  1, .centre = 17, .right = 33},
    {.dataColumns = 3, .rows = 38, .ecCount = 44, .left = 15, .centre = 31, .right = 47},
    {.dataColumns = 3, .rows = 44, .ecCount = 50, .left =  1, .centre = 25, .right = 49},

    {.dataColumns = 4, .rows =  6, .ecCount = 12, .left =  1, .centre =  1, .right =  1},
    {.dataColumns = 4, .rows =  8, .ecCount = 14, .left =  7, .centre =  7, .right =  7},
    {.dataColumns = 4, .rows = 10, .ecCount = 16, .left = 15, .centre = 15, .right = 15},
    {.dataColumns = 4, .rows = 12, .ecCount = 18, .left = 25, .centre = 25, .right = 25},
    {.dataColumns = 4, .rows = 15, .ecCount = 21, .left = 37, .centre = 37, .right = 37},
    {.dataColumns = 4, .rows = 26, .ecCount = 32, .left =  1, .centre =  9, .right = 17},
    {.dataColumns = 4, .rows = 32, .ecCount = 38, .left = 21, .centre = 29, .right = 37},
    {.dataColumns = 4, .rows = 20, .ecCount = 26, .left =  1, .centre = 17, .right = 33},
    {.dataColumns = 4, .rows = 38, .ecCount = 44, .left = 15, .centre = 31, .right = 47},
    {.dataColumns = 4, .rows = 44, .ecCount = 50, .left =  1, .centre = 25, .right = 49},
    {.dataColumns = 4, .rows =  4, .ecCount =  8, .left = 47, .centre = 19, .right = 43},

    // ISO/IEC 24723: the smallest CC-A component of a GS1 composite.
    {.dataColumns = 4, .rows =  3, .ecCount =  4, .left = 40, .centre = 20},
};
// clang-format on

// No MicroPDF417 symbol proper has fewer rows.
constexpr int kFewestMicroPdf417Rows = 4;

// Row addresses run from 1 to 52 and begin again.
constexpr int micropdf417_row_of(int address, int firstAddress) {
    return (address - firstAddress + kRowAddressCount) % kRowAddressCount;
}

}  // namespace vemrak
