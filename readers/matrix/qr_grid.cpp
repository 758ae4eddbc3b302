/*
 * Reads what a sampled grid states about itself and removes its mask. For a format, the fifteen
 * bits of one copy are gathered, compared with all 32 codes under the mask of each admissible
 * model, and the nearest one within a tolerance gives model, level and mask. Unmasking takes such
 * a format, so a format has to be found first; the version is read separately from its own two
 * blocks and needs none. The functions share only constant tables and leave the input grid
 * unchanged.
 */
#include "readers/matrix/qr_grid.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vemrak {
namespace {

constexpr int kFormatBits = 15;
constexpr int kFormatCodes = 32;
constexpr uint32_t kFormatGenerator = 0x537;
constexpr uint32_t kModel1FormatMask = 0x2825;
constexpr uint32_t kModel2FormatMask = 0x5412;
// Indexed by the upper two of the five format bits; the lower three are the mask. The value
// 0b01101 gives entry 1, kL, and mask 5.
constexpr QrLevel kLevelOfFormatBits[] = {QrLevel::kM, QrLevel::kL, QrLevel::kH, QrLevel::kQ};

constexpr int kVersionBits = 18;
constexpr uint32_t kVersionGenerator = 0x1F25;
constexpr int kVersionBlockInset = 11;  // modules from the far edge to the start of a version block

// Any two format codes differ in at least 7 bits and any two version codes in at least 8, so with
// three wrong bits the right code is still the nearest.
constexpr int kBchCapacity = 3;  // wrong bits that the format and the version code can correct
constexpr int kFormatLine = 8;

enum class FormatCopy { kAroundCorner, kSplit };

struct Module {
    int column;
    int row;
};

// `value` followed by its check bits.
constexpr uint32_t bch_code(uint32_t value, uint32_t generator) {
    const uint32_t shifted = value << (std::bit_width(generator) - 1);
    uint32_t remainder = shifted;
    // Long division without carries: each step clears the highest bit left, until the remainder is
    // shorter than the generator. For version 7, 0x7000 has 15 bits and the generator 13, so
    // 0x1F25 << 2 = 0x7C94 is applied once, leaving 0x0C94 and the code 0x7C94.
    while (std::bit_width(remainder) >= std::bit_width(generator)) {
        remainder ^= generator << (std::bit_width(remainder) - std::bit_width(generator));
    }
    return shifted | remainder;
}
static_assert((bch_code(0b00101, kFormatGenerator) ^ kModel2FormatMask) == 0b100000011001110);
static_assert(bch_code(7, kVersionGenerator) == 0x07C94);

constexpr auto kUnmaskedFormatCodes = [] {
    std::array<uint32_t, kFormatCodes> codes{};
    for (uint32_t value = 0; value < codes.size(); ++value) codes[value] = bch_code(value, kFormatGenerator);
    return codes;
}();

uint8_t read_module(const QrGrid& grid, Module module, bool mirrored) {
    return mirrored ? grid.at(module.row, module.column) : grid.at(module.column, module.row);
}

// Bit 0 is the least significant.
Module format_module(FormatCopy copy, int bit, int size) {
    // The copy around the corner steps over the timing line, which carries no format bits: bits 5,
    // 6 and 7 are in rows 5, 7 and 8.
    const auto past_timing = [](int position) { return position < kQrTimingLine ? position : position + 1; };
    if (copy == FormatCopy::kAroundCorner) {
        return bit < 8 ? Module{kFormatLine, past_timing(bit)}
                       : Module{past_timing(kFormatBits - 1 - bit), kFormatLine};
    }
    // Bit 8 is at row size - 7, so the module at row size - 8, which belongs to neither half, is
    // passed over.
    return bit < 8 ? Module{size - 1 - bit, kFormatLine} : Module{kFormatLine, size - kFormatBits + bit};
}

// Model 1 has a lone dark module in its last corner, and extension patterns along its right and bottom edges.
bool _vk_qr_model1_test(const QrGrid& grid) {
    constexpr int kMaxMismatches = 4;
    const int last = grid.size - 1;
    if (!grid.at(last, last) || grid.at(last - 1, last) || grid.at(last, last - 1) || grid.at(last - 1, last - 1)) {
        return false;
    }
    if (grid.version == 1) return true;

    // Where the four sampled positions start depends on the parity of the version. At each, both
    // outer edges should be dark and the lines just inside them light, which makes 16 checks, of
    // which four may fail.
    const int first = grid.version % 2 == 0 ? 13 : 17;
    int mismatches = 0;
    for (int position = first; position < first + 4; ++position) {
        mismatches += !grid.at(position, last) + !grid.at(last, position);
        mismatches += grid.at(position, last - 1) + grid.at(last - 1, position);
    }
    return mismatches <= kMaxMismatches;
}

bool may_be_model(const QrGrid& grid, QrModel model, int modelSetting) {
    if (model == QrModel::k2) return modelSetting != 1;
    if (modelSetting == 2 || grid.version > kQrMaxModel1Version) return false;
    // The pattern test is needed only when the setting leaves the model open. It treats both axes
    // alike, so it holds for a mirrored grid too.
    return modelSetting == 1 || _vk_qr_model1_test(grid);
}

std::optional<QrFormat> _vk_qr_read_format(const QrGrid& grid, int modelSetting, FormatCopy copy, bool mirrored,
                                           int tolerance) {
    uint32_t bits = 0;
    for (int bit = 0; bit < kFormatBits; ++bit) {
        bits |= uint32_t{read_module(grid, format_module(copy, bit, grid.size), mirrored)} << bit;
    }

    std::optional<QrFormat> nearest;
    int fewestErrors = tolerance + 1;
    for (const QrModel model : {QrModel::k2, QrModel::k1}) {
        if (!may_be_model(grid, model, modelSetting)) continue;
        const uint32_t unmasked = bits ^ (model == QrModel::k1 ? kModel1FormatMask : kModel2FormatMask);
        for (int value = 0; value < kFormatCodes; ++value) {
            const int errors = std::popcount(unmasked ^ kUnmaskedFormatCodes[value]);
            // Only a strictly smaller distance replaces the match, so on a tie between the models
            // Model 2, tried first, is kept.
            if (errors >= fewestErrors) continue;
            fewestErrors = errors;
            nearest = {
                .model = model, .level = kLevelOfFormatBits[value >> 3], .mask = value & 7, .mirrored = mirrored};
        }
    }
    return nearest;
}

// The two copies are each other's transposition, so mirroring only exchanges them.
uint32_t read_version_bits(const QrGrid& grid, bool transposed) {
    uint32_t bits = 0;
    for (int bit = 0; bit < kVersionBits; ++bit) {
        bits |= uint32_t{read_module(grid, {grid.size - kVersionBlockInset + bit % 3, bit / 3}, transposed)} << bit;
    }
    return bits;
}

bool mask_inverts(int mask, int i, int j) {
    switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            // Zero only where i * j is a multiple of 6, as at row 2, column 3.
            return i * j % 2 + i * j % 3 == 0;
        case 6:
            return (i * j % 2 + i * j % 3) % 2 == 0;
        default:
            return (i * j % 3 + (i + j) % 2) % 2 == 0;
    }
}

// Marks the rectangle and its transposition: the function patterns are symmetric about the diagonal.
void mark_both_ways(QrGrid& grid, Module first, int columns, int rows) {
    for (int row = first.row; row < first.row + rows; ++row) {
        for (int column = first.column; column < first.column + columns; ++column) {
            grid.at(column, row) = grid.at(row, column) = QrGrid::kFunctionModule;
        }
    }
}

void mark_function_modules(QrGrid& grid) {
    // Each finder with its separator and its share of the format information.
    mark_both_ways(grid, {0, 0}, kFormatLine + 1, kFormatLine + 1);
    // The transposition covers the finder at the bottom left, along with the format column beside
    // it.
    mark_both_ways(grid, {grid.size - kFormatLine, 0}, kFormatLine, kFormatLine + 1);

    const std::span<const int> coordinates = qr_alignment_coordinates(grid.version);
    for (const int row : coordinates) {
        for (const int column : coordinates) {
            // Only pairs with column >= row are drawn, so the third finder's place is ruled out by
            // the same test as its mirror image.
            const bool onFinder = row == kQrTimingLine && (column == kQrTimingLine || column == coordinates.back());
            if (column >= row && !onFinder) mark_both_ways(grid, {column - 2, row - 2}, 5, 5);
        }
    }

    mark_both_ways(grid, {0, kQrTimingLine}, grid.size, 1);
    if (grid.version >= kQrFirstVersionWithInfo) mark_both_ways(grid, {grid.size - kVersionBlockInset, 0}, 3, 6);
}

}  // namespace

std::optional<QrFormat> qr_read_either_format(const QrGrid& grid, int modelSetting) {
    for (const FormatCopy copy : {FormatCopy::kAroundCorner, FormatCopy::kSplit}) {
        for (const bool mirrored : {false, true}) {
            // A single copy decides here, hence the tighter limit: about 12% of all 15-bit words
            // lie within two bits of some code of a model, but 56% within three.
            if (auto format = _vk_qr_read_format(grid, modelSetting, copy, mirrored, kBchCapacity - 1)) return format;
        }
    }
    return std::nullopt;
}

std::optional<QrFormat> qr_read_agreed_format(const QrGrid& grid, int modelSetting) {
    const auto first = _vk_qr_read_format(grid, modelSetting, FormatCopy::kAroundCorner, false, kBchCapacity);
    const auto second = _vk_qr_read_format(grid, modelSetting, FormatCopy::kSplit, false, kBchCapacity);
    // Two copies that both failed also compare equal, and the result is then empty as well.
    return first == second ? first : std::nullopt;
}

int _vk_qr_read_version_info(const QrGrid& grid) {
    const uint32_t first = read_version_bits(grid, false);
    const uint32_t second = read_version_bits(grid, true);
    for (int version = kQrFirstVersionWithInfo; version <= kQrMaxVersion; ++version) {
        const uint32_t code = bch_code(version, kVersionGenerator);
        // One copy within three bits is enough, even if the other is ruined.
        if (std::min(std::popcount(code ^ first), std::popcount(code ^ second)) <= kBchCapacity) return version;
    }
    return grid.version;
}

QrGrid _vk_qr_unmask(const QrGrid& grid, const QrFormat& format) {
    // The masks depend on the column through its remainders by 2 and 3, so six answers serve a
    // whole row: column 7 is inverted exactly when column 1 is.
    constexpr int kMaskPeriod = 6;  // along a row, for every mask
    QrGrid unmasked(grid.version);
    for (int row = 0; row < grid.size; ++row) {
        for (int phase = 0; phase < kMaskPeriod; ++phase) {
            const uint8_t inversion = mask_inverts(format.mask, row, phase);
            for (int column = phase; column < grid.size; column += kMaskPeriod) {
                // Mirroring is undone while reading, so the mask applies to the upright row and
                // column.
                unmasked.at(column, row) = read_module(grid, {column, row}, format.mirrored) ^ inversion;
            }
        }
    }
    // Has to follow the loop, which writes every module and would erase the marks.
    if (format.model == QrModel::k2) mark_function_modules(unmasked);
    return unmasked;
}

}  // namespace vemrak
