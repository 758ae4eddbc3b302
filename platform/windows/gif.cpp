#include "platform/gif.h"

#include <windows.h>

// GDI+ needs the COM and stream declarations first.
#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include <memory>
#include <mutex>

#include "platform/windows/new_bitmap.h"

namespace vemrak::platform {
namespace {

namespace gdi = Gdiplus::DllExports;

// An LZW code takes more than a byte before it can stand for 4,096 pixels. A file that claims more pixels than that is
// damaged, and is refused before gigabytes are set aside for it.
constexpr uint64_t kMostPixelsPerByte = 4096;

// GDI+ may not start or stop while the loader lock is held, so it starts with the first GIF and stays.
bool start_gdiplus() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        const Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return started;
}

struct StreamReleaser {
    void operator()(IStream* stream) const { stream->Release(); }
};
struct ImageDisposer {
    void operator()(Gdiplus::GpBitmap* image) const { gdi::GdipDisposeImage(image); }
};

// 32-bit pixels with straight alpha, laid over white onto rows of the same width.
void lay_on_white(const Gdiplus::BitmapData& data, uint8_t* canvas) {
    for (UINT y = 0; y < data.Height; ++y) {
        const auto* from = static_cast<const uint8_t*>(data.Scan0) + int64_t{data.Stride} * y;
        uint8_t* to = canvas + size_t{data.Width} * 4 * y;
        for (UINT x = 0; x < data.Width; ++x, from += 4, to += 4) {
            const unsigned alpha = from[3];
            for (int channel = 0; channel < 3; ++channel) {
                to[channel] = static_cast<uint8_t>((from[channel] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
            to[3] = 255;
        }
    }
}

}  // namespace

OwnedBitmapHandle decode_gif(std::span<const uint8_t> file) {
    if (file.size() > UINT_MAX || !start_gdiplus()) return nullptr;
    const std::unique_ptr<IStream, StreamReleaser> stream(
        SHCreateMemStream(file.data(), static_cast<UINT>(file.size())));
    Gdiplus::GpBitmap* decoded = nullptr;
    if (!stream || gdi::GdipCreateBitmapFromStream(stream.get(), &decoded) != Gdiplus::Ok) return nullptr;
    const std::unique_ptr<Gdiplus::GpBitmap, ImageDisposer> image(decoded);

    UINT width = 0, height = 0;
    gdi::GdipGetImageWidth(image.get(), &width);
    gdi::GdipGetImageHeight(image.get(), &height);
    const uint64_t area = uint64_t{width} * height;
    if (width == 0 || height == 0 || width > INT32_MAX / 4 || area / kMostPixelsPerByte > file.size()) return nullptr;

    const auto side = [](UINT length) { return static_cast<int32_t>(length); };
    uint8_t* pixels;
    OwnedBitmapHandle canvas = new_bitmap(
        {.bmWidth = side(width), .bmHeight = side(height), .bmWidthBytes = 0, .bmPlanes = 1, .bmBitsPixel = 32},
        pixels);
    if (!canvas) return nullptr;

    const Gdiplus::GpRect all(0, 0, side(width), side(height));
    Gdiplus::BitmapData data;
    if (gdi::GdipBitmapLockBits(image.get(), &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    lay_on_white(data, pixels);
    gdi::GdipBitmapUnlockBits(image.get(), &data);
    return canvas;
}

}  // namespace vemrak::platform
