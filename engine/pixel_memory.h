#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The memory of page images. Having the system map and clear a few fresh megabytes takes as long as scanning them, so
// the last few blocks are kept for the next page, whichever session or thread scans it.
namespace vemrak {

struct RecyclePixels {
    size_t capacity = 0;
    void operator()(uint8_t* block) const;
};

// The block comes from malloc, so it can be released to a C caller.
using PixelMemory = std::unique_ptr<uint8_t, RecyclePixels>;

enum class Fill { kNone, kZero };

// Null when memory runs out.
PixelMemory allocate_pixels(size_t size, Fill fill);

void free_spare_pixels();

}  // namespace vemrak
