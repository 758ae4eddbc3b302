/*
 * Fetches one page as the bytes of an image file, either the single image that covers it or a
 * rendering. debenuLoadPage tries direct access first when the source has a path, and loads the
 * whole document if that is disabled or fails, unless the options rule the second attempt out.
 * Both ways meet in load_from, which finds the page, measures its text on request, looks for a
 * covering image on request and otherwise renders. OpenPage hides which of the library's two sets
 * of functions is in use.
 */
#include "input/debenu/debenu_page.h"

#include <cmath>

#include "engine/state.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

enum ImageProperty : int { kType = 400, kIdentifier = 405, kLeft = 501, kTop = 502, kRight = 503, kBottom = 506 };
enum RenderFormat : int { kAsBmp = 0, kAsFaxTiff = 10 };
constexpr int kMediaBox = 1, kBoxWidth = 2, kBoxHeight = 3;
constexpr int kFirstItem = 1;

constexpr double kPointsPerInch = 72;
constexpr double kBytesPerMegabyte = 1 << 20;
constexpr double kFullPageShare = 0.9;  // of the width and of the height

// The library has two sets of functions for the same things. These pick the one that fits the document.
struct OpenPage {
    const DebenuLibrary& library;
    bool direct;
    int file;  // with direct access
    int page;  // a reference with direct access, else the number of the selected page

    double width() const { return direct ? library.DAGetPageWidth(file, page) : library.PageWidth(); }
    double height() const { return direct ? library.DAGetPageHeight(file, page) : library.PageHeight(); }
    // With direct access the page's own size stands in for the media box.
    double box_width() const { return direct ? width() : library.GetPageBox(kMediaBox, kBoxWidth); }
    double box_height() const { return direct ? height() : library.GetPageBox(kMediaBox, kBoxHeight); }

    int text_length() const {
        // The text itself is dropped. The call is made for its effect on StringResultLength, which
        // speaks of the latest text, so no other call may come between.
        direct ? library.DAExtractPageText(file, page, 0) : library.GetPageText(0);
        return library.StringResultLength();
    }
    const char* render(double dpi, int format) const {
        return direct ? library.DARenderPageToString(file, page, format, dpi)
                      : library.RenderPageToString(dpi, page, format);
    }

    int list_images() const { return direct ? library.DAGetPageImageList(file, page) : library.GetPageImageList(0); }
    void release(int list) const { direct ? library.DAReleaseImageList(file, list) : library.ReleaseImageList(list); }
    int count(int list) const {
        return direct ? library.DAGetImageListCount(file, list) : library.GetImageListCount(list);
    }
    double coordinate(int list, int property) const {
        return direct ? library.DAGetImageDblProperty(file, list, kFirstItem, property)
                      : library.GetImageListItemDblProperty(list, kFirstItem, property);
    }
    int number(int list, int property) const {
        return direct ? library.DAGetImageIntProperty(file, list, kFirstItem, property)
                      : library.GetImageListItemIntProperty(list, kFirstItem, property);
    }
    const char* image_bytes(int list) const {
        if (direct) return library.DAGetImageDataToString(file, list, kFirstItem);
        // The list item cannot be saved as such here: its identifier is read from the list, that
        // image is selected, and the selected image is saved.
        library.SelectImage(number(list, kIdentifier));
        return library.SaveImageToString();
    }
};

std::unique_lock<std::mutex> lock_for_rendering(DebenuSession& session) {
    // Returns a held lock or an empty one; the caller keeps it until the end of its scope. A
    // std::mutex must not be locked twice by one thread, so in the other modes, kLockWholePage
    // among them, it is left alone.
    return session.locking == kLockRendering ? std::unique_lock(session.libraryMutex) : std::unique_lock<std::mutex>();
}

// The library's next call may free its result.
std::vector<uint8_t> copy_result(const DebenuLibrary& library, const char* result) {
    // Refers to the latest string of bytes, so it is read before any other call on the instance.
    const int length = library.AnsiStringResultLength();
    if (!result || length <= 0) return {};
    return {result, result + length};
}

// Absolute differences make the direction of the axes irrelevant. On a page of 612 by 792 points
// the image must be more than 550.8 wide and more than 712.8 high.
bool image_covers_page(const OpenPage& page, int list) {
    return std::abs(page.coordinate(list, kRight) - page.coordinate(list, kLeft)) > kFullPageShare * page.box_width() &&
           std::abs(page.coordinate(list, kTop) - page.coordinate(list, kBottom)) > kFullPageShare * page.box_height();
}

std::optional<PageData> extract_image(const OpenPage& page, int list) {
    // Copied before the type is asked for, as that is already the next call on the instance.
    std::vector<uint8_t> bytes = copy_result(page.library, page.image_bytes(list));
    const auto type = static_cast<PageDataType>(page.number(list, kType));
    const bool startsAsBmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    // Numbers below kJpeg are turned away, and so is a BMP without its "BM" signature. Numbers
    // above those named pass through, so the receiver has to expect them.
    if (type < PageDataType::kJpeg || (type == PageDataType::kBmp && !startsAsBmp)) return std::nullopt;
    return PageData{type, std::move(bytes)};
}

std::optional<PageData> debenuFindPageImage(DebenuSession& session, const OpenPage& page) {
    const int list = page.list_images();
    if (list == 0) {
        session.error = VEMRAK_ERROR_DEBENU_IMAGE_LIST;
        return std::nullopt;
    }
    PdfPageInfo& info = session.pageInfo;
    {
        const auto lock = lock_for_rendering(session);
        info.imageCount = page.count(list);
    }
    // The coordinates are read only when the count is exactly 1, so the first item is known to
    // exist.
    info.fullPageImage = info.imageCount == 1 && image_covers_page(page, list);
    // Cleared only when no single image covers the page. A covering image that cannot be extracted
    // leaves the setting on, and just this page is rendered.
    if (!info.fullPageImage) session.state.engine.PdfImageOnly = 0;
    std::optional<PageData> image = info.fullPageImage ? extract_image(page, list) : std::nullopt;
    // Reached with and without an image, so the list does not outlive the search.
    page.release(list);
    return image;
}

PageData render_page(DebenuSession& session, const OpenPage& page) {
    const bool twoLevel = session.bitsPerPixel == 1;
    // Points become pixels through the dpi. A page of 612 by 792 points at 300 dpi has 2550 x 3300
    // = 8,415,000 pixels: 25,245,000 bytes at three bytes a pixel, or 1,051,875 at one bit. With a
    // limit of 10 megabytes (10,485,760 bytes) the colour page gets a scale of about 0.415.
    const double pixels = std::trunc(session.dpi * page.width() / kPointsPerInch) *
                          std::trunc(session.dpi * page.height() / kPointsPerInch);
    const double estimate = twoLevel ? std::trunc(pixels / 8) : pixels * 3;
    // A scale of 0 would render nothing: PdfMaxMem 0 sets no cap, and it is a number without sign.
    const double limit = static_cast<uint16_t>(session.maxMegabytes) * kBytesPerMegabyte;
    // The instance may still carry the reduced scale of an earlier page.
    page.library.SetRenderScale(1.0);
    if (limit > 0 && estimate > limit) page.library.SetRenderScale(limit / estimate);

    // Held until the result has been copied, because the return value is built before the lock is
    // destroyed.
    const auto lock = lock_for_rendering(session);
    return {twoLevel ? PageDataType::kTiff : PageDataType::kBmp,
            copy_result(page.library, page.render(session.dpi, twoLevel ? kAsFaxTiff : kAsBmp))};
}

std::optional<PageData> load_from(DebenuSession& session, const DebenuDocument& document,
                                  const DebenuPageRequest& request) {
    // Reset first, so that a page that fails does not show the numbers of the one before.
    session.pageInfo = {};
    if (document.id == 0) return std::nullopt;
    const DebenuLibrary& library = document.library;
    // SelectPage also makes the page current for calls that take no page number, such as PageWidth
    // and GetPageText, so it has to precede them.
    const int found =
        document.direct ? library.DAFindPage(document.id, request.page) : library.SelectPage(request.page);
    if (found == 0) {
        session.error = VEMRAK_ERROR_DEBENU_PAGE;
        return std::nullopt;
    }
    const OpenPage page{library, document.direct, document.id, document.direct ? found : request.page};
    if (request.extractText) session.pageInfo.textLength = page.text_length();
    if (request.extractImages) {
        // Without an image the page is still rendered, so session.error may hold a code from the
        // search although a page is returned.
        if (std::optional<PageData> image = debenuFindPageImage(session, page)) return image;
    }
    return render_page(session, page);
}

std::optional<PageData> debenuLoadPageDirect(DebenuSession& session, const DebenuLibrary& library,
                                             const DebenuPageRequest& request) {
    // The temporary document stays open until load_from has returned. The result owns its bytes
    // and does not need it afterwards.
    return load_from(session, debenuLoadFileDirect(session, library, request.source.path), request);
}

}  // namespace

std::optional<PageData> debenuLoadPage(DebenuSession& session, const DebenuLibrary& library,
                                       const DebenuPageRequest& request) {
    const int options = session.state.engine.PdfImageRasterOptions;
    // kNoDirectAccess outweighs kOnlyDirectAccess when both are set. A source without a path is
    // loaded whole whatever the options say.
    if (request.source.path && !(options & kNoDirectAccess)) {
        std::optional<PageData> data = debenuLoadPageDirect(session, library, request);
        if (data || (options & kOnlyDirectAccess)) return data;
    }
    return load_from(session, debenuLoadFile(session, library, request.source), request);
}

}  // namespace vemrak
