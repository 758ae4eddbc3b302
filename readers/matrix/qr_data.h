// From the corrected data codewords of a QR Code symbol to its text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "readers/matrix/qr_tables.h"

namespace vemrak {

struct QrTextOptions {
    int byteMode = 2;         // QRCodeByteMode: the character sets to try on byte segments, or a hexadecimal dump
    bool autoUtf8 = true;     // QRCodeAutoUTF8
    bool kanjiToUtf8 = true;  // QRCodeKanjiModeConvertUTF8
};

// The place of a symbol in a structured-append sequence.
struct QrSequence {
    int index = 0;
    int total = 0;  // 0 for a symbol that stands alone
    int parity = 0;
};

struct QrMessage {
    std::string text;  // UTF-8, with a zero byte as C0 80
    QrSequence sequence;
};

// Takes any bytes. Nothing when they are malformed or the text is too long for a value.
std::optional<QrMessage> qr_decode_data(std::span<const uint8_t> data, QrModel model, int version,
                                        const QrTextOptions& options);

}  // namespace vemrak
