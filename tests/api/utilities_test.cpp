// The image loaders and the small helpers.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

// The bits go first because their pointer lies in the header, which is a block of its own. An
// empty unique_ptr never calls its deleter, so a loader's null needs no check here.
struct FreeBitmap {
    void operator()(VemrakBitmap* bitmap) const {
        vkLibBarCodeFree(bitmap->bmBits);
        vkLibBarCodeFree(bitmap);
    }
};
using Bitmap = std::unique_ptr<VemrakBitmap, FreeBitmap>;

// The value that a loader's bitmap shows.
std::string value_of(const Bitmap& bitmap, int16_t photometric) {
    if (!bitmap) return "no bitmap";
    const Session session;
    VemrakTexts texts = nullptr;
    const int count = win32VKReadBarCodeFromBitmap(session.handle(), bitmap.get(), 200, &texts, nullptr, photometric);
    // The returned string is built before the session is destroyed, so nothing that texts points
    // to has to outlive the call. A negative count or a second barcode also ends as "no barcode".
    return count == 1 ? texts[0] : "no barcode";
}

TEST(Loaders, TiffPagesAreClampedToTheFile) {
    const TemporaryFolder folder;
    const std::string path = folder.file("pages.tif");
    write_file(path, tiff_bytes({{labelled_page("PAGE-1")},
                                 {labelled_page("PAGE-2"), 1, TiffColours::kBlackIsZero},
                                 {labelled_page("PAGE-3")}}));
    EXPECT_EQ(vkGetTIFPageCount(path.c_str()), 3);
    EXPECT_EQ(vkGetTIFPageCount(folder.file("missing.tif").c_str()), 0);

    // Pages count from 1: 0 falls to the first page and 99 to the last of the three. Page 2 is
    // written as kBlackIsZero, which is why the loader's photometric is handed on to the scan.
    for (const auto& [page, value] : {std::pair{0, "PAGE-1"}, {1, "PAGE-1"}, {2, "PAGE-2"}, {99, "PAGE-3"}}) {
        int16_t photometric = -1;
        const Bitmap bitmap(vkLoadTIFImage(path.c_str(), static_cast<int16_t>(page), &photometric));
        EXPECT_EQ(value_of(bitmap, photometric), value) << "page " << page;
    }
}

TEST(Loaders, DeliverTheBottomRowFirstOrNothing) {
    using Loader = VemrakBitmap* (*)(const char*, int16_t*);
    // The black block in the top left corner shows which way up the rows are stored: with the
    // bottom row first, the first byte is white margin and the last row starts black.
    const Image image = labelled_page("LOADED").padded(40).fill(0, 0, 32, 16, kBlack);
    const struct {
        const char* name;
        Loader load;
        std::string bytes;
    } cases[] = {
        {"JPEG", vkLoadJPEGImage, jpeg_bytes(image, Depth::kColour)},
        {"PNG", vkLoadPNGImage, png_bytes(image)},
        {"GIF", [](const char* path, int16_t*) { return vkLoadGIFImage(path, nullptr); }, gif_bytes(image)},
    };
    const TemporaryFolder folder;
    const std::string path = folder.file("image");
    for (const auto& [name, load, bytes] : cases) {
        write_file(path, bytes);
        int16_t photometric = 0;
        const Bitmap bitmap(load(path.c_str(), &photometric));
        ASSERT_EQ(value_of(bitmap, photometric), "LOADED") << name;
        const auto* rows = static_cast<const uint8_t*>(bitmap->bmBits);
        EXPECT_GT(rows[0], 200) << name;
        EXPECT_LT(rows[(bitmap->bmHeight - 1) * bitmap->bmWidthBytes], 50) << name;

        // The same path now holds plain text, so the loader has to refuse it by content, here with
        // a null photometric pointer.
        write_file(path, "not an image");
        EXPECT_EQ(load(path.c_str(), nullptr), nullptr) << name;
    }
}

TEST(Helpers, ThePreviewIsANewPreparedBitmap) {
    PackedRows rows = labelled_page("PREVIEW").packed(Depth::kColour);
    const std::vector<uint8_t> before = rows.bytes;
    const VemrakBitmap bitmap = {0, rows.width, rows.height, rows.bytesPerRow, 1, 24, rows.bytes.data()};
    const Bitmap preview(vkDemoHelperA(&bitmap, 0, 5));
    ASSERT_EQ(value_of(preview, 0), "PREVIEW");
    EXPECT_EQ(preview->bmBitsPixel, 1);
    EXPECT_EQ(rows.bytes, before);
}

TEST(Helpers, FullAsciiIsConvertedInPlaceOrLeftAlone) {
    // The pair +A gives a, /B gives a quotation mark and C stands for itself, so five characters
    // shrink to three.
    char text[512] = "+A/BC";
    EXPECT_EQ(vkConvertCode39Extended(text), 3);
    EXPECT_STREQ(text, "a\"C");

    // +1 is no valid pair, so the result is 0 and the whole text stays as it was.
    char invalid[512] = "A+1";
    EXPECT_EQ(vkConvertCode39Extended(invalid), 0);
    EXPECT_STREQ(invalid, "A+1");
}

}  // namespace
}  // namespace vemrak::test
