#pragma once

#include "platform/handles.h"

namespace vemrak::platform {

// A zero-filled bitmap. The record and its rows are one block of the C heap, so that a host can release a handle that
// the library made with vkLibBarCodeFree. Null when the layout is impossible or memory runs out.
OwnedBitmapHandle new_bitmap(const VemrakBitmap& layout);

}  // namespace vemrak::platform
