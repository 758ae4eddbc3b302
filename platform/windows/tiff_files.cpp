#include "platform/tiff_files.h"

#include <io.h>
#include <tiffio.h>
#include <windows.h>

#include <cstdint>

#include "platform/windows/text.h"

namespace vemrak::platform {

TIFF* open_tiff(const char* path, const char* mode, bool utf8) {
    return TIFFOpenW(wide_text(path, utf8).c_str(), mode);
}

// libtiff on Windows takes a file handle where its POSIX form takes a descriptor. The TIFF gets a handle of its own;
// once it is open the descriptor is closed, as closing the TIFF closes it elsewhere, and a descriptor that is not a
// TIFF stays open, as it does there.
TIFF* open_tiff_descriptor(int descriptor, const char* name, const char* mode) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    HANDLE own = nullptr;
    const HANDLE process = GetCurrentProcess();
    if (file == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(process, file, process, &own, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    TIFF* tiff = TIFFFdOpen(static_cast<int>(reinterpret_cast<intptr_t>(own)), name, mode);
    if (tiff) {
        _close(descriptor);
    } else {
        CloseHandle(own);
    }
    return tiff;
}

}  // namespace vemrak::platform
