/*
 * Loads one PDF page through the Debenu library and delivers it as an engine bitmap or as a bitmap
 * handle. Each attempt opens the library, fetches the page data and passes it to a converter
 * chosen by the caller, which picks a decoder by data type. If an attempt that asked for the
 * page's images yields nothing, another one asks without them. The session is shared by all
 * attempts and carries the image-only flag and the error codes.
 */
#include "input/debenu/debenu_bitmap.h"

#include <utility>

#include "engine/state.h"
#include "input/bitmap_copy.h"
#include "input/bmp.h"
#include "input/debenu/debenu_page.h"
#include "input/jpeg_loader.h"
#include "input/png_loader.h"
#include "input/tiff_loader.h"
#include "input/tiff_open.h"

namespace vemrak {
namespace {

std::optional<LoadedPage> decode(BarcodeState& state, const PageData& data) {
    switch (data.type) {
        case PageDataType::kJpeg:
            return vemrakLoadJPEGImage(state, data.bytes, RowOrder::kBottomUp);
        case PageDataType::kPng:
            return vemrakLoadPNGImage(state, data.bytes);
        case PageDataType::kTiff: {
            // The open TIFF has to stay alive while the loader reads through the pointer, so it is
            // held in a local until the return.
            const TiffFile tiff = vemrakTIFFOpenMemory(state, data.bytes);
            return tiff ? vemrakLoadTifImage(state, tiff.get(), RowOrder::kBottomUp, /*invert*/ true) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<OwnedBitmap> bmp_to_bitmap(DebenuSession& session, Bytes file) {
    // A 24-bit file is averaged to grey directly. Other depths, or a failed conversion, go through
    // a DIB section and a copy of its bits.
    if (std::optional<OwnedBitmap> grey = bmp24ToGrey(file)) return grey;
    const platform::OwnedBitmapHandle section = bmpBytesToDibSection(file);
    std::optional<OwnedBitmap> copy = section ? mtCopyBitmapBits(section.get()).image : std::nullopt;
    if (!copy) session.error = VEMRAK_ERROR_DEBENU_BITMAP;
    return copy;
}

std::optional<OwnedBitmap> debenuPageToBitmap(DebenuSession& session, const PageData& data) {
    if (data.type == PageDataType::kBmp) return bmp_to_bitmap(session, data.bytes);
    // The engine would stop at a loader's error, but the page may yet be rendered.
    const int32_t errorBefore = session.state.lastError;
    std::optional<LoadedPage> page = decode(session.state, data);
    // The old value is put back after success as well as failure, so nothing that a loader reports
    // in lastError outlasts this call.
    session.state.lastError = errorBefore;
    return page ? std::optional(std::move(page->image)) : std::nullopt;
}

std::optional<DebenuPageHandle> page_to_handle(DebenuSession& session, const PageData& data) {
    DebenuPageHandle page;
    if (data.type != PageDataType::kBmp) {
        const std::optional<OwnedBitmap> image = debenuPageToBitmap(session, data);
        if (!image) return std::nullopt;
        if (data.type == PageDataType::kJpeg) swap_red_and_blue(image->bitmap);
        // The loaded image has its bottom row first, but its positive height makes the copy treat
        // that row as the top one. The rows are therefore reversed, and c, b, a becomes a, b, c.
        const std::optional<OwnedBitmap> topFirst = mtCopyBitmapBits(public_record(image->bitmap)).image;
        if (topFirst) page.handle = platform::create_bitmap(public_record(topFirst->bitmap));
    } else if (const std::optional<Dib> dib = parse_bmp(data.bytes)) {
        // Only a BMP supplies a resolution and a photometric flag; pages from the other formats
        // keep the defaults of DebenuPageHandle.
        page = {loadBmpAsDibSection(*dib), dib_resolution(*dib), dib_photometric(*dib) == 0};
    }
    if (page.handle) return page;
    session.error = VEMRAK_ERROR_DEBENU_HANDLE;
    return std::nullopt;
}

template <typename Page>
using Convert = std::optional<Page> (*)(DebenuSession& session, const PageData& data);

template <typename Page>
std::optional<Page> load_page(DebenuSession& session, const DebenuPageRequest& request, Convert<Page> convert) {
    // The library is held here until `convert` has returned, so the page data is used while its
    // source is still open.
    const std::unique_ptr<DebenuLibrary> library = debenuOpenLibrary(session);
    const std::optional<PageData> data = library ? debenuLoadPage(session, *library, request) : std::nullopt;
    return data ? convert(session, *data) : std::nullopt;
}

// A page whose image was asked for, and that did not come, is rendered.
template <typename Page>
std::optional<Page> debenuLoadPageRetry(DebenuSession& session, DebenuPageRequest request, Convert<Page> convert) {
    std::optional<Page> page = load_page(session, request, convert);
    if (page || !request.extractImages) return page;
    // The request is a copy, so clearing the flag here does not change the caller's.
    request.extractImages = false;
    return load_page(session, request, convert);
}

bool is_image_only(const DebenuSession& session) {
    return session.state.engine.PdfImageOnly != 0;
}

}  // namespace

std::optional<OwnedBitmap> debenuGetPageBitmap(DebenuSession& session, const PdfSource& source, int page) {
    const DebenuPageRequest request = {.source = source, .page = page, .extractImages = is_image_only(session)};
    std::optional<OwnedBitmap> bitmap = debenuLoadPageRetry(session, request, debenuPageToBitmap);
    // Still set, it tells of a page that has an image of its own, which could not be decoded.
    if (!bitmap && is_image_only(session)) bitmap = debenuLoadPageRetry(session, {source, page}, debenuPageToBitmap);
    return bitmap;
}

std::optional<DebenuPageHandle> debenu_page_handle(DebenuSession& session, const PdfSource& source, int page) {
    DebenuPageRequest request = {
        .source = source, .page = page, .extractImages = is_image_only(session), .extractText = true};
    std::optional<DebenuPageHandle> handle = debenuLoadPageRetry(session, request, page_to_handle);
    // Once more without a search for images, in an instance of its own.
    request.extractImages = false;
    // If the flag was off from the start, debenuLoadPageRetry made a single attempt and this is
    // the second. If it was on and has since been cleared, this is the third.
    if (!handle && !is_image_only(session)) handle = load_page(session, request, page_to_handle);
    return handle;
}

}  // namespace vemrak
