// A sampled QR Code symbol, and what it says about itself: format, version and model.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "readers/matrix/qr_tables.h"

namespace vemrak {

struct QrGrid {
    static constexpr uint8_t kFunctionModule = 255;  // only in an unmasked grid

    int version = 0;
    int size = 0;
    std::vector<uint8_t> modules;  // row by row; 1 is dark, 0 light

    QrGrid() = default;
    explicit QrGrid(int symbolVersion) : version(symbolVersion), size(qr_size(version)), modules(size * size) {}

    uint8_t at(int column, int row) const { return modules[row * size + column]; }
    uint8_t& at(int column, int row) { return modules[row * size + column]; }
};

struct QrFormat {
    QrModel model = QrModel::k2;
    QrLevel level = QrLevel::kL;
    int mask = 0;
    bool mirrored = false;  // the symbol is seen from the back, so the grid is to be read transposed

    bool operator==(const QrFormat&) const = default;
};

// `modelSetting` is QRCodeModel: 1 or 2 for that model alone, anything else for both.

// The format of either copy, plain or mirrored, that has at most two wrong bits.
std::optional<QrFormat> qr_read_either_format(const QrGrid& grid, int modelSetting);

// The format on which both copies agree, with up to three wrong bits in each.
std::optional<QrFormat> qr_read_agreed_format(const QrGrid& grid, int modelSetting);

// The version that the symbol states, or the grid's own when neither copy is legible.
int _vk_qr_read_version_info(const QrGrid& grid);

// The grid with its mask and mirroring undone. Model 2 has its function modules marked.
QrGrid _vk_qr_unmask(const QrGrid& grid, const QrFormat& format);

}  // namespace vemrak
