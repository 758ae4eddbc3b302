/*
 * Opens TIFF data from a path, a memory block or a descriptor, and counts the pages in it. Every
 * way of opening first sets libtiff's process-wide message handlers, so that messages from the
 * opening itself already go where the engine's setting says. Memory is served through callbacks
 * over a small stream object, which belongs to the TIFF handle once the opening succeeds and is
 * freed when the handle closes.
 */
#include "input/tiff_open.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <new>
#include <string_view>

#include "engine/state.h"
#include "platform/messages.h"

namespace vemrak {
namespace {

// Read without mapping the file: a mapped file that shrinks under the scan ends the process, and a long one would stay
// in memory page by page.
constexpr const char* kReadMode = "rm";

// A seek to this offset is turned down: tifMemSeek hands it back and leaves the position alone.
constexpr toff_t kRefusedOffset = 0xFFFFFFFF;

// `position` never stays beyond the end of `bytes`, because tifMemRead takes a subspan from it,
// which is undefined past the end.
struct MemoryStream {
    Bytes bytes;
    uint64_t position = 0;
};

// Gives fewer bytes than wanted near the end, and 0 at the end: with 10 bytes and position 8, a
// request for 4 yields 2.
tmsize_t tifMemRead(thandle_t handle, void* target, tmsize_t wanted) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    const Bytes rest = stream.bytes.subspan(stream.position);
    const size_t count = std::min(rest.size(), static_cast<size_t>(wanted));
    std::copy_n(rest.begin(), count, static_cast<uint8_t*>(target));
    stream.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tifMemWrite(thandle_t, void*, tmsize_t) {
    return -1;
}

// Offsets are unsigned, so a step backwards arrives as a huge number and comes out right by
// wrapping around. A target past the end is cut to the end, and the position returned then differs
// from the one asked for.
toff_t tifMemSeek(thandle_t handle, toff_t offset, int whence) {
    if (offset == kRefusedOffset) return offset;
    auto& stream = *static_cast<MemoryStream*>(handle);
    if (whence == SEEK_SET) stream.position = offset;
    if (whence == SEEK_CUR) stream.position += offset;
    if (whence == SEEK_END) stream.position = stream.bytes.size() + offset;
    return stream.position = std::min<uint64_t>(stream.position, stream.bytes.size());
}

int tifMemClose(thandle_t handle) {
    delete static_cast<MemoryStream*>(handle);
    return 0;
}

toff_t tifMemSize(thandle_t handle) {
    return static_cast<MemoryStream*>(handle)->bytes.size();
}

[[gnu::format(__printf__, 2, 0)]] void vemrakTifMessageBox(const char* /*module*/, const char* format,
                                                           va_list arguments) {
    char text[1024];
    // Longer messages are cut to 1023 characters and the terminating null.
    std::vsnprintf(text, sizeof text, format, arguments);
    platform::show_warning("TIF Error/Warning Message", text);
}

}  // namespace

void TiffCloser::operator()(TIFF* tiff) const {
    TIFFClose(tiff);
}

TiffFile vemrakTIFFOpen(const BarcodeState& state, const char* path, const char* mode) {
    vemrakTifSetMessageHandlers(state.engine.ShowTifMessages != 0);
    if (std::string_view(mode) == "r") mode = kReadMode;
    return TiffFile(platform::open_tiff(path, mode, state.engine.FilePathEncoding != 0));
}

TiffFile vemrakTIFFOpenMemory(const BarcodeState& state, Bytes bytes) {
    vemrakTifSetMessageHandlers(state.engine.ShowTifMessages != 0);
    auto* stream = new (std::nothrow) MemoryStream{.bytes = bytes};
    if (!stream) return nullptr;
    TiffFile tiff(TIFFClientOpen("Memory", kReadMode, stream, tifMemRead, tifMemWrite, tifMemSeek, tifMemClose,
                                 tifMemSize, nullptr, nullptr));
    if (!tiff) delete stream;  // libtiff closes only what it has opened
    return tiff;
}

TiffFile open_tiff_descriptor(const BarcodeState& state, int descriptor) {
    vemrakTifSetMessageHandlers(state.engine.ShowTifMessages != 0);
    return TiffFile(platform::open_tiff_descriptor(descriptor, "vemrakScanBarcodeFromFdTif", kReadMode));
}

// After three pages of which the third cannot be read, `pages` is 2 and `broken` is true. A file
// with a single page returns early, as it has not left its first directory.
TiffChain count_tiff_pages(TIFF* tiff) {
    TiffChain chain{.pages = 1};
    if (TIFFLastDirectory(tiff)) return chain;
    for (; !TIFFLastDirectory(tiff); ++chain.pages) {
        if (!TIFFReadDirectory(tiff)) {
            chain.broken = true;
            break;
        }
    }
    TIFFSetDirectory(tiff, 0);
    return chain;
}

TiffChain vemrakTifPageCount(const BarcodeState& state, const char* path) {
    const TiffFile tiff = vemrakTIFFOpen(state, path, "r");
    return tiff ? count_tiff_pages(tiff.get()) : TiffChain{};
}

// libtiff's handlers are plain globals that other threads read, so they are written only when the choice changes.
void vemrakTifSetMessageHandlers(bool show) {
    // The lock covers both the comparison and the writes, so two threads cannot leave the handlers
    // and `shown` in disagreement. `shown` starts empty, so the first call sets the handlers
    // whatever the choice.
    static std::mutex lock;
    static std::optional<bool> shown;
    const std::lock_guard guard(lock);
    if (shown == show) return;
    shown = show;
    TIFFSetWarningHandler(show ? vemrakTifMessageBox : nullptr);
    TIFFSetErrorHandler(show ? vemrakTifMessageBox : nullptr);
}

}  // namespace vemrak
