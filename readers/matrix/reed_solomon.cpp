// The Peterson-Gorenstein-Zierler decoder: error count, locator and error values all come from linear systems.
#include "readers/matrix/reed_solomon.h"

#include <algorithm>

namespace vemrak {
namespace {

constexpr int kOrder = ReedSolomonCode::kOrder;
constexpr int kMaxErrorCodewords = 73;
constexpr int kMaxErrors = kMaxErrorCodewords / 2;
constexpr int kFullLengthBlocks = 8;

using Syndromes = std::array<uint8_t, kMaxErrorCodewords>;
using Unknowns = std::array<uint8_t, kMaxErrors>;
using Equations = std::array<std::array<uint8_t, kMaxErrors + 1>, kMaxErrors>;  // the right-hand side comes last

// Where the codewords of one block stand in the stream.
struct Block {
    int first;
    int stride;
    int length;

    // The highest degree comes first in the stream. With first 1, stride 4 and length 26, degree
    // 25 is at index 1 and degree 0 at 1 + 25 * 4 = 101.
    size_t index_of_degree(int degree) const { return first + static_cast<size_t>(length - 1 - degree) * stride; }
};

Block block_of(const BlockLayout& layout, int index) {
    const int shortfall = index >= kFullLengthBlocks ? 1 : 0;
    return {index, layout.blocks, layout.dataCodewords + layout.errorCodewords - shortfall};
}

bool layout_fits(const BlockLayout& layout, size_t streamSize) {
    if (layout.errorCodewords < 2 || layout.errorCodewords > kMaxErrorCodewords) return false;
    // Keeps a block within 255 codewords, so that each degree has its own power of alpha.
    if (layout.dataCodewords < 1 || layout.dataCodewords > kOrder - layout.errorCodewords) return false;
    for (int index = 0; index < layout.blocks; ++index) {
        // Degree 0 is the block's last codeword, so the others fit if it does.
        if (block_of(layout, index).index_of_degree(0) >= streamSize) return false;
    }
    return layout.blocks > 0;
}

// `exponent` may be 0 to 255: the largest logarithm is 254, and 254 + 255 is the last index of
// `power`. Zero has no logarithm and is handled apart.
uint8_t times_power(const ReedSolomonCode& code, uint8_t value, int exponent) {
    return value == 0 ? 0 : code.power[code.logarithm[value] + exponent];
}

uint8_t multiply(const ReedSolomonCode& code, uint8_t a, uint8_t b) {
    return b == 0 ? 0 : times_power(code, a, code.logarithm[b]);
}

uint8_t divide(const ReedSolomonCode& code, uint8_t dividend, uint8_t divisor) {
    // Since alpha^255 is 1, dividing by alpha^n is multiplying by alpha^(255 - n).
    return divisor == 0 ? 0 : times_power(code, dividend, kOrder - code.logarithm[divisor]);
}

// The first `count` syndromes; the rest are zero.
Syndromes syndromes_of(const ReedSolomonCode& code, std::span<const uint8_t> stream, const Block& block, int count) {
    Syndromes syndromes{};
    for (int degree = block.length - 1; degree >= 0; --degree) {
        const uint8_t codeword = stream[block.index_of_degree(degree)];
        // Horner's rule: each step multiplies by the root alpha^(k + firstRoot) and adds the next
        // codeword, addition being XOR. The result is the block's polynomial at that root, zero
        // for a valid codeword.
        for (int k = 0; k < count; ++k) syndromes[k] = times_power(code, syndromes[k], k + code.firstRoot) ^ codeword;
    }
    return syndromes;
}

// Brings `size` equations into echelon form and returns their rank.
int eliminate(const ReedSolomonCode& code, Equations& rows, int size) {
    int rank = 0;
    for (int column = 0; column < size; ++column) {
        const auto end = rows.begin() + size;
        const auto found = std::find_if(rows.begin() + rank, end, [&](const auto& row) { return row[column] != 0; });
        // A column without a pivot does not raise the rank, and the same row is tried on the next
        // column.
        if (found == end) continue;
        std::iter_swap(rows.begin() + rank, found);

        const auto& pivot = rows[rank++];
        for (int row = rank; row < size; ++row) {
            const uint8_t factor = divide(code, rows[row][column], pivot[column]);
            if (factor == 0) continue;
            // Subtraction is XOR too, so the entry below the pivot cancels: pivot 2 and entry 4
            // give factor 2, and 4 ^ 2 * 2 is 0. Column `size`, the right-hand side, has to follow
            // along.
            for (int k = column; k <= size; ++k) rows[row][k] ^= multiply(code, pivot[k], factor);
        }
    }
    return rank;
}

// Solves the first `size` equations of an echelon form, with column `size` as their right-hand side.
Unknowns back_substitute(const ReedSolomonCode& code, const Equations& rows, int size) {
    Unknowns unknowns{};
    for (int row = size - 1; row >= 0; --row) {
        uint8_t sum = rows[row][size];
        for (int k = row + 1; k < size; ++k) sum ^= multiply(code, rows[row][k], unknowns[k]);
        unknowns[row] = divide(code, sum, rows[row][row]);
    }
    return unknowns;
}

// The degrees d at which the locator has the root alpha^-d. `locator` runs from the coefficient of x^errors down to
// that of x. Returns false when the block holds fewer roots than errors.
bool find_error_degrees(const ReedSolomonCode& code, Unknowns locator, int errors, int length, Unknowns& degrees) {
    int found = 0;
    for (int degree = 0; degree < length && found < errors; ++degree) {
        // The constant term of the locator is 1 and is not stored.
        uint8_t sum = 1;
        for (int i = 0; i < errors; ++i) {
            sum ^= locator[i];
            // Moves the term of x^(errors - i) from alpha^-degree to the next trial point. A
            // single coefficient alpha^3 becomes 1 after three steps, so the sum vanishes at
            // degree 3.
            locator[i] = times_power(code, locator[i], kOrder - (errors - i));
        }
        if (sum == 0) degrees[found++] = static_cast<uint8_t>(degree);
    }
    return found == errors;
}

bool find_error_values(const ReedSolomonCode& code, const Syndromes& syndromes, const Unknowns& degrees, int errors,
                       Unknowns& values) {
    Equations rows{};
    for (int k = 0; k < errors; ++k) {
        // Syndrome k is the sum of each error value times alpha^(degree * (k + firstRoot)). The
        // product can far exceed the table, hence the remainder.
        for (int i = 0; i < errors; ++i) rows[k][i] = code.power[degrees[i] * (k + code.firstRoot) % kOrder];
        rows[k][errors] = syndromes[k];
    }
    if (eliminate(code, rows, errors) < errors) return false;
    values = back_substitute(code, rows, errors);
    return true;
}

bool correct_block(const ReedSolomonCode& code, std::span<uint8_t> stream, const Block& block, int capacity,
                   int& errors) {
    const Syndromes syndromes = syndromes_of(code, stream, block, 2 * capacity);
    Equations rows{};
    // Row r holds syndromes r to r + capacity; for capacity 2 the rows are S0 S1 S2 and S1 S2 S3.
    // The rank of this matrix is taken as the number of errors.
    for (int row = 0; row < capacity; ++row) std::copy_n(syndromes.begin() + row, capacity + 1, rows[row].begin());
    errors = eliminate(code, rows, capacity);
    if (errors == 0) return true;
    // Without a pivot in the first column, back substitution would have no divisor for the first
    // unknown.
    if (rows[0][0] == 0) return false;

    Unknowns degrees{};
    Unknowns values{};
    // With fewer errors than capacity, column `errors` serves as the right-hand side: in row r it
    // began as syndrome r + errors, which the locator ties to the `errors` syndromes before it.
    if (!find_error_degrees(code, back_substitute(code, rows, errors), errors, block.length, degrees)) return false;
    if (!find_error_values(code, syndromes, degrees, errors, values)) return false;
    // The stream is written only here, after the last step that can fail.
    for (int i = 0; i < errors; ++i) stream[block.index_of_degree(degrees[i])] ^= values[i];
    return true;
}

}  // namespace

Correction rs_decode_gf256(std::span<uint8_t> stream, const BlockLayout& layout, const ReedSolomonCode& code) {
    if (!layout_fits(layout, stream.size())) return {};
    const int capacity = layout.errorCodewords / 2;
    int total = 0;
    int errors = 0;
    for (int index = 0; index < layout.blocks; ++index) {
        // Blocks corrected before the failing one keep their changes in the stream.
        if (!correct_block(code, stream, block_of(layout, index), capacity, errors)) return {.rank = errors};
        total += errors;
    }
    // With capacity 10, 3 corrections give 70. The total runs over all blocks and can exceed one
    // block's capacity, so it is held at 0.
    return {.corrected = total, .rank = errors, .quality = std::max(0, 100 - total * 100 / capacity)};
}

bool rs_is_codeword(std::span<const uint8_t> stream, const BlockLayout& layout, const ReedSolomonCode& code) {
    if (!layout_fits(layout, stream.size())) return false;
    for (int index = 0; index < layout.blocks; ++index) {
        // Comparing whole arrays works because the entries beyond the requested count stay zero.
        if (syndromes_of(code, stream, block_of(layout, index), layout.errorCodewords) != Syndromes{}) return false;
    }
    return true;
}

}  // namespace vemrak
