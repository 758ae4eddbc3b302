// The data codewords of a DataMatrix symbol, in all its encodations.
#include <cstddef>
#include <cstdint>

#include "readers/matrix/datamatrix_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::DecodeData({data, size});
    return 0;
}
