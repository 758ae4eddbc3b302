#pragma once

#include "platform/handles.h"

namespace vemrak::platform {

// A zero-filled DIB section of the record's size and depth, top row first, whose 1-bit rows are black on white.
// `pixels` receives its rows, each padded to 4 bytes. Null when the layout is impossible or the system refuses.
OwnedBitmapHandle new_bitmap(const VemrakBitmap& layout, uint8_t*& pixels);

}  // namespace vemrak::platform
