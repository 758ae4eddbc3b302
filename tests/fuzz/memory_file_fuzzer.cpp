// Files held in memory, of any format, through the memory scan of a session.
#include <vemrak/barcode.h>

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/session_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    mtScanBarCodeFromString(session, data, size);
    return 0;
}
