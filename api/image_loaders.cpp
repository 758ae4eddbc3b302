// The exports that hand an image to the host as a bitmap.
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "api/gif_file.h"
#include "api/session.h"
#include "engine/preparation.h"
#include "input/bitmap_copy.h"
#include "input/jpeg_loader.h"
#include "input/png_loader.h"
#include "input/tiff_loader.h"
#include "input/tiff_open.h"

using namespace vemrak;

namespace {

// Runs a loader so that it leaves no trace in the session, whose last scan may still be saved or asked about.
template <typename Load>
VemrakBitmap* load_for_host(BarcodeInstance& session, const char* path, int16_t* photometric, Load load) {
    if (!path) return nullptr;
    BarcodeState& state = *session.engine;
    const auto codes = std::pair(state.lastError, state.lastWarning);
    std::optional<LoadedPage> page = guarded<std::optional<LoadedPage>>(std::nullopt, [&] { return load(state); });
    std::tie(state.lastError, state.lastWarning) = codes;
    if (!page) return nullptr;
    if (photometric) *photometric = static_cast<int16_t>(page->photometric);
    return release_to_caller(std::move(page->image));
}

// Hosts show 24-bit pixels in the order blue, green, red.
VemrakBitmap* with_red_and_blue_exchanged(VemrakBitmap* record) {
    if (record) swap_red_and_blue(engine_bitmap(*record));
    return record;
}

std::optional<LoadedPage> load_tiff_page(BarcodeState& state, const char* path, int page) {
    const TiffFile tiff = vemrakTIFFOpen(state, path, "r");
    if (!tiff) return std::nullopt;
    const int index = std::min(page, count_tiff_pages(tiff.get()).pages) - 1;
    if (index > 0 && !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(index))) return std::nullopt;
    return vemrakLoadTifPage(state, tiff.get());
}

std::optional<LoadedPage> load_gif(const BarcodeState& state, const char* path) {
    std::optional<OwnedBitmap> image = read_gif_file(state, path);
    if (!image) return std::nullopt;
    return LoadedPage{std::move(*image)};
}

}  // namespace

VemrakBitmap* mtLoadTIFImage(VemrakSession session, const char* path, int16_t page, int16_t* photometric) {
    return load_for_host(*session, path, photometric,
                         [&](BarcodeState& state) { return load_tiff_page(state, path, page); });
}

VemrakBitmap* vkLoadTIFImage(const char* path, int16_t page, int16_t* photometric) {
    return mtLoadTIFImage(default_session(), path, page, photometric);
}

VemrakBitmap* mtLoadJPEGImage(VemrakSession session, const char* path, int16_t* photometric) {
    const auto load = [&](BarcodeState& state) { return vemrakLoadJPEGFile(state, path); };
    return with_red_and_blue_exchanged(load_for_host(*session, path, photometric, load));
}

VemrakBitmap* vkLoadJPEGImage(const char* path, int16_t* photometric) {
    return mtLoadJPEGImage(default_session(), path, photometric);
}

// PNG and GIF images always come with 32 bits, blue first.
VemrakBitmap* mtLoadPNGImage(VemrakSession session, const char* path, int16_t* photometric) {
    return load_for_host(*session, path, photometric,
                         [&](BarcodeState& state) { return vemrakLoadPNGFile(state, path); });
}

VemrakBitmap* vkLoadPNGImage(const char* path, int16_t* photometric) {
    return mtLoadPNGImage(default_session(), path, photometric);
}

VemrakBitmap* mtLoadGIFImage(VemrakSession session, const char* path, void* /*unused*/) {
    return load_for_host(*session, path, nullptr, [&](BarcodeState& state) { return load_gif(state, path); });
}

VemrakBitmap* vkLoadGIFImage(const char* path, void* unused) {
    return mtLoadGIFImage(default_session(), path, unused);
}

int vkGetTIFPageCount(const char* path) {
    return guarded(0, [&] {
        const BarcodeState& state = default_engine_with_utf8_paths();
        if (!path) return 0;
        const TiffChain chain = vemrakTifPageCount(state, path);
        if (chain.broken) record_shortfall(*default_session(), VEMRAK_WARNING_DAMAGED_DOCUMENT);
        return chain.pages;
    });
}

VemrakBitmap* vkDemoHelperA(const VemrakBitmap* bitmap, int16_t photometric, int16_t pass) {
    if (!bitmap) return nullptr;
    return guarded<VemrakBitmap*>(nullptr, [&] {
        return release_to_caller(_vk_preprocess_bitmap(*default_session()->engine, engine_bitmap(*bitmap),
                                                       static_cast<uint16_t>(photometric),
                                                       static_cast<PassKind>(pass)));
    });
}

int vkLibBarCodeFree(void* block) {
    std::free(block);
    return 0;
}
