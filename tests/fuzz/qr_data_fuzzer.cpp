// The data codewords of a QR Code symbol, as they come out of the error correction, in every model and version.
#include <cstddef>
#include <cstdint>

#include "readers/matrix/qr_data.h"
#include "readers/matrix/qr_tables.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::fuzz::FuzzInput input{{data, size}};
    const uint8_t choice = input.take_byte();
    const vemrak::QrModel model = choice & 0x80 ? vemrak::QrModel::k1 : vemrak::QrModel::k2;
    const int version = 1 + (choice & 0x7F) % vemrak::kQrMaxVersion;
    const uint8_t flags = input.take_byte();
    const vemrak::QrTextOptions options = {
        .byteMode = flags & 0x7, .autoUtf8 = (flags & 0x8) != 0, .kanjiToUtf8 = (flags & 0x10) != 0};
    vemrak::qr_decode_data(input.bytes, model, version, options);
    return 0;
}
