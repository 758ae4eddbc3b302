// The two ways of opening a TIFF file in which libtiff differs from system to system.
#pragma once

using TIFF = struct tiff;

namespace vemrak::platform {

TIFF* open_tiff(const char* path, const char* mode, bool utf8);

// Opens a descriptor of the C runtime. Closing the TIFF closes the descriptor.
TIFF* open_tiff_descriptor(int descriptor, const char* name, const char* mode);

}  // namespace vemrak::platform
