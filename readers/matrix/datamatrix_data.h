#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vemrak {

// The bytes that the data codewords of an ECC200 symbol stand for, in all six encodations of ISO/IEC 16022. FNC1 comes
// out as GS; ECI, structured append and reader programming leave no trace. Any input is safe.
std::string DecodeData(std::span<const uint8_t> codewords);

}  // namespace vemrak
