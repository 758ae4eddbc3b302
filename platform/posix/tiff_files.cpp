#include "platform/tiff_files.h"

#include <tiffio.h>

namespace vemrak::platform {

TIFF* open_tiff(const char* path, const char* mode, bool /*utf8*/) {
    return TIFFOpen(path, mode);
}

TIFF* open_tiff_descriptor(int descriptor, const char* name, const char* mode) {
    return TIFFFdOpen(descriptor, name, mode);
}

}  // namespace vemrak::platform
