#pragma once

#include <tiffio.h>

namespace vemrak {

// Copies the source's current directory, tags and pixels, into the target's. The caller writes the directory, also
// after a failure: the page then lacks pixels, but keeps its place and leaves the pages after it readable.
bool vemrakTifCopyPage(TIFF* source, TIFF* target);

}  // namespace vemrak
