// The sizes and capacities of QR Code symbols (ISO/IEC 18004).
#pragma once

#include <span>

namespace vemrak {

enum class QrModel { k1, k2 };
enum class QrLevel { kL, kM, kQ, kH };

inline constexpr int kQrMaxVersion = 40;
inline constexpr int kQrMaxModel1Version = 14;
inline constexpr int kQrFirstVersionWithInfo = 7;  // smaller symbols do not state their version
inline constexpr int kQrMaxBlockLength = 255;
inline constexpr int kQrFinderModules = 7;
inline constexpr int kQrTimingLine = 6;  // the row and the column of the timing patterns

// Modules a side.
constexpr int qr_size(int version) {
    return 4 * version + 17;
}

struct QrCapacity {
    int codewords = 0;       // data and error correction
    int errorCodewords = 0;  // of all blocks together
    int blocks = 0;

    int data_codewords() const { return codewords - errorCodewords; }
};

// `version` must exist in the model.
QrCapacity qr_capacity(QrModel model, int version, QrLevel level);

// The rows, which are also the columns, on which Model 2 centres its alignment patterns. Empty for version 1.
std::span<const int> qr_alignment_coordinates(int version);

}  // namespace vemrak
