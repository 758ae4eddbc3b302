// From the modules of a QR Code symbol to its corrected data codewords.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "readers/matrix/qr_grid.h"

namespace vemrak {

struct QrPayload {
    QrModel model = QrModel::k2;
    int version = 1;
    std::vector<uint8_t> data;
    int quality = 0;  // 0 to 100, from the corrections in the last block
};

// Unmasks the grid, reads its codewords and corrects them. Nothing, unless every block ends with all syndromes zero.
std::optional<QrPayload> qr_read_payload(const QrGrid& grid, const QrFormat& format);

}  // namespace vemrak
