// Opening TIFF data, counting its pages, and what becomes of libtiff's messages.
#pragma once

#include <cstdint>
#include <memory>

#include "input/files.h"
#include "platform/tiff_files.h"

namespace vemrak {

struct TiffCloser {
    void operator()(TIFF* tiff) const;
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// All are null on failure, and route libtiff's messages as ShowTifMessages says. `mode` is "r", "w" or "a".
TiffFile vemrakTIFFOpen(const BarcodeState& state, const char* path, const char* mode);
TiffFile vemrakTIFFOpenMemory(const BarcodeState& state, Bytes bytes);
TiffFile open_tiff_descriptor(const BarcodeState& state, int descriptor);

struct TiffChain {
    int32_t pages = 0;    // the first and every one after it that could be read
    bool broken = false;  // the walk ended on a directory that could not be read, not at the end of the chain
};

// The pages of a TIFF that has just been opened, which is left standing at the first.
TiffChain count_tiff_pages(TIFF* tiff);

// No pages when the file cannot be opened.
TiffChain vemrakTifPageCount(const BarcodeState& state, const char* path);

// Sends libtiff's errors and warnings to the warning box, or drops them. The choice holds for the whole process.
void vemrakTifSetMessageHandlers(bool show);

}  // namespace vemrak
