#include "api/gif_file.h"

#include "input/bitmap_copy.h"
#include "input/files.h"
#include "platform/gif.h"

namespace vemrak {

std::optional<OwnedBitmap> read_gif_file(const BarcodeState& state, const char* path) {
    const std::optional<std::vector<uint8_t>> file = read_whole_file(state, path);
    const platform::OwnedBitmapHandle handle = file ? platform::decode_gif(*file) : nullptr;
    return handle ? mtCopyBitmapBits(handle.get()).image : std::nullopt;
}

}  // namespace vemrak
