#pragma once

#include <cstdint>
#include <span>

namespace vemrak {

// A PDF document: a file, or else bytes that outlive every use of the document.
struct PdfSource {
    const char* path = nullptr;
    std::span<const uint8_t> bytes;
};

}  // namespace vemrak
