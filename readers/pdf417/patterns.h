// Exact look-ups from module counts to values. All tolerance lives in the callers.
#pragma once

#include <array>

namespace vemrak {

constexpr int kCodewordElements = 8;
constexpr int kCodewordModules = 17;
constexpr int kRowAddressElements = 6;
constexpr int kRowAddressModules = 10;
constexpr int kRowAddressCount = 52;

// Widths in modules, a bar first.
using CodewordPattern = std::array<int, kCodewordElements>;
using RowAddressPattern = std::array<int, kRowAddressElements>;

// Only clusters 0, 3 and 6 hold codewords; the rows of a symbol take them in turn.
constexpr int pdf417_cluster_of(const CodewordPattern& modules) {
    return (modules[0] - modules[2] + modules[4] - modules[6] + 9) % 9;
}

// The codeword 0 to 928, or -1 when the pattern is none of that cluster.
int pdf417_codeword_from_pattern(int cluster, const CodewordPattern& modules);

// The row address 1 to 52 in the left or right column, or in the centre column; -1 for any other pattern.
int micropdf417_rap_from_pattern(const RowAddressPattern& modules);
int micropdf417_centre_rap_from_pattern(const RowAddressPattern& modules);

}  // namespace vemrak
