#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/posix/new_bitmap.h"

namespace vemrak::platform {
namespace {

using Pixel = std::array<uint8_t, 4>;
using Palette = std::array<Pixel, 256>;

constexpr Pixel kWhite = {255, 255, 255, 255};

// An LZW code takes more than a byte before it can stand for 4,096 pixels. A file that claims more pixels than that is
// damaged, and is refused before gigabytes are set aside for it.
constexpr uint64_t kMostPixelsPerByte = 4096;

struct RowPass {
    int first;
    int step;
};
constexpr RowPass kPlainPasses[] = {{.first = 0, .step = 1}};
constexpr RowPass kInterlacedPasses[] = {
    {.first = 0, .step = 8}, {.first = 4, .step = 8}, {.first = 2, .step = 4}, {.first = 1, .step = 2}};

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

int read_from_memory(GifFileType* gif, GifByteType* target, int wanted) {
    auto& rest = *static_cast<std::span<const uint8_t>*>(gif->UserData);
    const size_t count = std::min(rest.size(), static_cast<size_t>(wanted));
    std::copy_n(rest.begin(), count, target);
    rest = rest.subspan(count);
    return static_cast<int>(count);
}

bool read_extension(GifFileType& gif, GraphicsControlBlock& control) {
    int code;
    GifByteType* block;
    if (DGifGetExtension(&gif, &code, &block) != GIF_OK) return false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(block[0], block + 1, &control);
    while (block) {
        if (DGifGetExtensionNext(&gif, &block) != GIF_OK) return false;
    }
    return true;
}

bool seek_first_frame(GifFileType& gif, GraphicsControlBlock& control) {
    GifRecordType record;
    while (DGifGetRecordType(&gif, &record) == GIF_OK) {
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(&gif) == GIF_OK;
        if (record != EXTENSION_RECORD_TYPE || !read_extension(gif, control)) break;
    }
    return false;
}

Palette make_palette(const ColorMapObject& colors, int transparentIndex) {
    Palette palette;
    palette.fill(kWhite);
    for (int i = 0; i < std::min<int>(colors.ColorCount, palette.size()); ++i) {
        const GifColorType& color = colors.Colors[i];
        if (i != transparentIndex) palette[i] = {color.Blue, color.Green, color.Red, 255};
    }
    return palette;
}

bool draw_frame(GifFileType& gif, const Palette& palette, VemrakBitmap& canvas) {
    const GifImageDesc& frame = gif.Image;
    std::vector<GifPixelType> indexes(frame.Width);
    for (const RowPass& pass : frame.Interlace ? std::span<const RowPass>(kInterlacedPasses) : kPlainPasses) {
        for (int y = pass.first; y < frame.Height; y += pass.step) {
            if (DGifGetLine(&gif, indexes.data(), frame.Width) != GIF_OK) return false;
            Pixel* row = static_cast<Pixel*>(canvas.bmBits) + int64_t{frame.Top + y} * canvas.bmWidth + frame.Left;
            std::ranges::transform(indexes, row, [&](GifPixelType index) { return palette[index]; });
        }
    }
    return true;
}

}  // namespace

OwnedBitmapHandle decode_gif(std::span<const uint8_t> file) {
    std::span<const uint8_t> rest = file;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&rest, read_from_memory, nullptr));
    GraphicsControlBlock control{.TransparentColor = NO_TRANSPARENT_COLOR};
    if (!gif || !seek_first_frame(*gif, control)) return nullptr;

    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    const int width = std::max(gif->SWidth, frame.Left + frame.Width);
    const int height = std::max(gif->SHeight, frame.Top + frame.Height);
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (!colors || frame.Width <= 0 || frame.Height <= 0 || pixels / kMostPixelsPerByte > file.size()) return nullptr;

    OwnedBitmapHandle canvas =
        new_bitmap({.bmWidth = width, .bmHeight = height, .bmWidthBytes = width * 4, .bmPlanes = 1, .bmBitsPixel = 32});
    if (!canvas) return nullptr;
    if (frame.Width < width || frame.Height < height) std::memset(canvas->bmBits, 255, pixels * sizeof(Pixel));
    if (!draw_frame(*gif, make_palette(*colors, control.TransparentColor), *canvas)) return nullptr;
    return canvas;
}

}  // namespace vemrak::platform
