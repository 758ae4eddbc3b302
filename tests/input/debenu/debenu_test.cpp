#include <gmock/gmock.h>

#include "platform/handles.h"
#include "platform/libraries.h"
#include "tests/input/debenu/stand_in.h"
#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

using testing::Contains;
using testing::Not;

constexpr const char* kDocument = "%PDF-1.4, which the stand-in does not read";
enum ImageType { kJpeg = 1, kBmp = 2, kTiff = 3, kPng = 4 };

// The BMP and the TIFF show the same picture, so the value does not depend on which of them is
// used. An empty value gives a page without a barcode.
StandInPage page_showing(const std::string& value) {
    const Image page = value.empty() ? blank_page() : labelled_page(value);
    return {.bmp = bmp_bytes(page, {.bitsPerPixel = 24}), .tiff = tiff_bytes({{page}})};
}

TEST(DebenuMissing, RouteGivesItsError) {
    const Session session("<UsePdfiumDirect>0</>");
    EXPECT_EQ(scan_bytes(session, kDocument), -1);
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_DEBENU_MISSING);
}

class Debenu : public testing::Test {
protected:
    // A library that is in the process is found by its bare name.
    void SetUp() override {
        ASSERT_TRUE(library_);
        // Gives the library the address of this test's own StandIn, which must therefore outlive
        // every scan. The assertion above ends the set-up first if the library did not load.
        reinterpret_cast<UseStandIn>(platform::find_function(library_, "use_stand_in"))(&standIn);
        standIn.pages = {page_showing("RENDERED")};
        write_file(path, kDocument);
    }

    void TearDown() override {
        EXPECT_EQ(standIn.held, 0);
        // Runs even when SetUp failed, so the library may be null here.
        if (library_) platform::free_library(library_);
    }

    Barcodes scan(const std::string& settings = "<PdfDpi>300</>") {
        // The log then holds the calls of this scan alone, which the checks for absent calls
        // depend on.
        standIn.calls.clear();
        const Barcodes found = session.load(settings).scan_file(path);
        EXPECT_EQ(mtGetLastError(session.handle()), 0);
        return found;
    }

    // For scans that must fail outright. Unlike scan(), it leaves the log of calls as it is.
    int failure_with(const std::string& settings) {
        EXPECT_EQ(mtScanBarCode(session.load(settings).handle(), path.c_str()), -1);
        return mtGetLastError(session.handle());
    }

    std::tuple<int, int, int> pdf_info() {
        int images = 0, text = 0, fullPage = 0;
        GetPdfInfo(session.handle(), &images, &text, &fullPage);
        return {images, text, fullPage};
    }

    StandIn standIn;
    TemporaryFolder folder;
    std::string path = folder.file("Akte-ü文.pdf");
    // Turning direct PDFium off sends documents down the Debenu route. One thread keeps the calls
    // in page order unless a test asks for more.
    Session session{"<UsePdfiumDirect>0</><MaxThreads>1</>"};

private:
    platform::Library library_ = platform::load_library(STAND_IN_PATH);
};

TEST_F(Debenu, RendersThroughDirectAccessOrTheLoadedDocument) {
    EXPECT_TRUE(is_the_label(scan("<PdfDpi>150</>"), "RENDERED"));
    EXPECT_THAT(standIn.calls, Contains("DARenderPageToString 150 1 0"));

    standIn.calls.clear();
    EXPECT_TRUE(is_the_label(session.results(scan_bytes(session, kDocument)), "RENDERED"));
    // Contains compares whole entries, so a call logged as DARenderPageToString would not satisfy
    // this.
    EXPECT_THAT(standIn.calls, Contains("RenderPageToString 150 1 0"));

    // Option 8 makes a file take the loaded-document way too. The resolution of 150 is left over
    // from the first scan.
    EXPECT_TRUE(is_the_label(scan("<PdfImageRasterOptions>8</><PdfBpp>1</><PdfImageExtractOptions>0</>"), "RENDERED"));
    EXPECT_THAT(standIn.calls, Contains("RenderPageToString 150 1 10"));

    // Without direct access, option 0 still gets the page, whereas 64 and 128 fail, each with its
    // own error.
    standIn.directAccessWorks = false;
    EXPECT_TRUE(is_the_label(scan("<PdfImageRasterOptions>0</>"), "RENDERED"));
    EXPECT_EQ(failure_with("<PdfImageRasterOptions>64</>"), VEMRAK_ERROR_DEBENU_PASSWORD);
    EXPECT_EQ(failure_with("<PdfImageRasterOptions>128</>"), VEMRAK_ERROR_PDF_DOCUMENT);
}

TEST_F(Debenu, TakesAnImageThatCoversThePageAndRendersWhenThatFails) {
    const Image image = labelled_page("IMAGE");
    // The two numbers after the data are the shares of the page that the image covers: 0.95 by
    // 0.95 is enough, 0.95 by 0.85 is not. An image that is unsuitable or cannot be decoded leads
    // to a rendering, not to an error.
    const struct {
        const char* name;
        std::vector<StandInImage> images;
        const char* value;
    } kCases[] = {
        {"JPEG", {{kJpeg, jpeg_bytes(image), 0.95, 0.95}}, "IMAGE"},
        {"8-bit BMP", {{kBmp, bmp_bytes(image)}}, "IMAGE"},
        {"1-bit BMP", {{kBmp, bmp_bytes(image, {.bitsPerPixel = 1})}}, "IMAGE"},
        {"TIFF", {{kTiff, tiff_bytes({{image}})}}, "IMAGE"},
        {"PNG", {{kPng, png_bytes(image)}}, "IMAGE"},
        {"too low", {{kPng, png_bytes(image), 0.95, 0.85}}, "RENDERED"},
        {"two images", {{kPng, png_bytes(image)}, {kPng, png_bytes(image)}}, "RENDERED"},
        {"no BMP after all", {{kBmp, "raw samples"}}, "RENDERED"},
        {"damaged TIFF", {{kTiff, tiff_bytes({{.image = image, .firstLostRow = 0}})}}, "RENDERED"},
        {"unknown type", {{9, "raw samples"}}, "RENDERED"},
    };
    for (const auto& c : kCases) {
        standIn.pages[0].images = c.images;
        // Options 0 and 8 run each case through direct access and through the loaded document.
        for (const std::string options : {"0", "8"}) {
            EXPECT_TRUE(is_the_label(scan("<PdfImageRasterOptions>" + options + "</>"), c.value)) << c.name << options;
        }
    }
}

TEST_F(Debenu, PageWithoutAnImageEndsTheSearchForThisDocumentOnly) {
    standIn.pages.assign(3, page_showing("RENDERED"));
    standIn.pages[0].images = standIn.pages[2].images = {{kPng, png_bytes(labelled_page("IMAGE"))}};
    // Page 3 has an image but is rendered, because page 2 had none. The second run finds the image
    // of page 1 again, so the decision does not outlast the document.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(paged_values(scan()), (Texts{"1:IMAGE", "2:RENDERED", "3:RENDERED"}));
}

TEST_F(Debenu, SelectsTheRendererAndCapsTheMemory) {
    scan("<PdfImageRasterOptions>16</><PdfMaxMem>16</>");
    // The memory limit shrinks the rendering, hence a scale below 1.
    EXPECT_THAT(standIn.calls, testing::IsSupersetOf({"SelectRenderer 4", "SetRenderScale 0.664576"}));
    scan("<PdfImageRasterOptions>32</><PdfBpp>1</>");
    EXPECT_THAT(standIn.calls, Contains("SelectRenderer 3"));
    // The limit of 16 still applies, but at one bit per pixel the page fits without being scaled
    // down.
    EXPECT_THAT(standIn.calls, Not(Contains(testing::StartsWith("SetRenderScale 0"))));
    // Neither no limit nor a very large one may lead to a fractional or negative scale.
    for (const char* unlimited : {"0", "40000"}) {
        scan(std::string("<PdfImageRasterOptions>0</><PdfBpp>8</><PdfMaxMem>") + unlimited + "</>");
        EXPECT_THAT(standIn.calls, Not(Contains(testing::StartsWith("SetRenderScale 0")))) << unlimited;
        EXPECT_THAT(standIn.calls, Not(Contains(testing::StartsWith("SetRenderScale -")))) << unlimited;
    }

    standIn.renderersInstalled = false;
    EXPECT_EQ(failure_with("<PdfImageRasterOptions>16</>"), VEMRAK_ERROR_DEBENU_PDFIUM_RENDERER);
    EXPECT_EQ(failure_with("<PdfImageRasterOptions>32</>"), VEMRAK_ERROR_DEBENU_OWN_RENDERER);
}

TEST_F(Debenu, PasswordAndUnreadablePages) {
    // Held in UTF-16 here but given as narrow text in the settings, so the é matches only if the
    // password is converted properly.
    standIn.password = u"sésame";
    EXPECT_EQ(failure_with("<PdfPassword>wrong</>"), VEMRAK_ERROR_DEBENU_PASSWORD);
    // The same wrong password now gives a document error, because the library reports another
    // code.
    standIn.loadErrorCode = 401;
    EXPECT_EQ(failure_with("<PdfPassword>wrong</>"), VEMRAK_ERROR_DEBENU_DOCUMENT);
    EXPECT_EQ(scan("<PdfPassword>sésame</>").size(), 1u);

    standIn.pages[0].bmp.resize(100);
    EXPECT_EQ(failure_with("<PdfBpp>8</>"), VEMRAK_ERROR_DEBENU_BITMAP);
}

TEST_F(Debenu, PageThatCannotBeHadIsTriedAgainAsPdfImageOnlySays) {
    // Every rendering fails, so the count shows the attempts. Without an image, PdfImageOnly 1
    // adds one: from 1 to 2 for a scan, from 2 to 3 for a handle. With an unreadable image a scan
    // still makes 2, but a handle only 1.
    const struct {
        bool handle;
        int imageOnly;
        std::vector<StandInImage> images;
        long renderings;
    } kCases[] = {
        {.handle = false, .imageOnly = 1, .images = {}, .renderings = 2},
        {.handle = false, .imageOnly = 0, .images = {}, .renderings = 1},
        {.handle = false, .imageOnly = 1, .images = {{kPng, "no PNG"}}, .renderings = 2},
        {.handle = true, .imageOnly = 1, .images = {}, .renderings = 3},
        {.handle = true, .imageOnly = 0, .images = {}, .renderings = 2},
        {.handle = true, .imageOnly = 1, .images = {{kPng, "no PNG"}}, .renderings = 1},
    };
    standIn.pages[0].bmp.resize(100);
    for (const auto& c : kCases) {
        standIn.pages[0].images = c.images;
        standIn.calls.clear();
        session.set("PdfImageOnly", c.imageOnly);
        int pageCount = 0;
        if (c.handle) {
            EXPECT_EQ(mtLoadPDFImageH(session.handle(), path.c_str(), 1, &pageCount, {}), nullptr);
        } else {
            EXPECT_EQ(mtScanBarCode(session.handle(), path.c_str()), -1);
        }
        // Searches within the entry, so renderings through direct access count as well.
        const auto is_rendering = [](const std::string& call) { return call.find("RenderPageToString") != call.npos; };
        EXPECT_EQ(std::ranges::count_if(standIn.calls, is_rendering), c.renderings)
            << (c.handle ? "handle" : "scan") << ", PdfImageOnly " << c.imageOnly << ", images " << c.images.size();
    }
}

TEST_F(Debenu, ThreadsRenderOneAtATimeAsPdfLockingAsks) {
    // Twelve pages give four threads ample chance to overlap; all twelve values must still arrive.
    standIn.pages.assign(12, page_showing("RENDERED"));
    for (const std::string locking : {"1", "2"}) {
        EXPECT_EQ(scan("<MaxThreads>4</><PdfLocking>" + locking + "</>").size(), 12u);
        EXPECT_FALSE(standIn.renderedAtOnce) << locking;
    }
}

TEST_F(Debenu, HandsOutUprightHandlesAndTellsWhatItSaw) {
    // Page 2 has no rendering to offer, so its value can come only from the image.
    standIn.pages.push_back({.images = {{kPng, png_bytes(labelled_page("IMAGE"))}}, .textLength = 7});
    const auto scan_handle = [&](int16_t page) {
        int pageCount = 0;
        const platform::OwnedBitmapHandle handle(mtLoadPDFImageH(session.handle(), path.c_str(), page, &pageCount, {}));
        EXPECT_EQ(pageCount, 2);
        return handle ? session.results(mtScanBarCodeFromBitmap(session.handle(), handle.get())) : Barcodes();
    };
    EXPECT_TRUE(is_the_label(scan_handle(2), "IMAGE"));
    // One image, a text length of 7, and an image that fills the page. Page 1 afterwards resets
    // all three to 0.
    EXPECT_EQ(pdf_info(), std::tuple(1, 7, 1));
    EXPECT_TRUE(is_the_label(scan_handle(1), "RENDERED"));
    EXPECT_EQ(pdf_info(), std::tuple(0, 0, 0));

    EXPECT_EQ(mtLoadPDFImage(session.handle(), path.c_str(), 3, {}, {}), nullptr);
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_DEBENU_PAGE);
}

TEST_F(Debenu, WritesTheSplitFiles) {
    // The barcode on page 2 is where the document is split; the blank pages show which side each
    // page falls on.
    standIn.pages = {page_showing(""), page_showing("NoA1"), page_showing("")};
    const auto split_to = [&](const std::string& name) { return "<TifSplitPath>" + folder.file(name) + "</>"; };

    scan(split_to("%d%s.TIFF"));
    // The second file starts with the barcode page, and its name joins the number 2 and the value
    // NoA1.
    EXPECT_EQ(read_file(folder.file("2NoA1.TIFF")), "rendered 2-3");
    scan(split_to("%d.pdf") + "<TifSplitMode>258</>");
    // In mode 258 the barcode page closes the first file, so the second holds page 3 alone.
    EXPECT_EQ(read_file(folder.file("2.pdf")), "copied 3-3");
    scan_bytes(session, kDocument);
    // A document in memory is extracted from, not copied. With the security information below, a
    // file is treated the same way.
    EXPECT_EQ(read_file(folder.file("1.pdf")), "extracted 1-2");
    standIn.securityInfo = 5;
    scan();
    EXPECT_EQ(read_file(folder.file("2.pdf")), "extracted 3-3");

    scan(split_to("%0240d.tif"));  // too long a path for the library
    // The number is padded to 240 digits, 239 zeros and a 1, and the file must still appear under
    // its full name.
    EXPECT_EQ(read_file(folder.file(std::string(239, '0') + "1.tif")), "rendered 1-2");

    // The folder does not exist. The barcode is still returned and only the last error tells of
    // the failed split, so scan(), which expects no error, cannot be used.
    EXPECT_EQ(session.load(split_to("no/folder%d.pdf")).scan_file(path).size(), 1u);
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_DEBENU_SPLIT);
}

}  // namespace
}  // namespace vemrak::test
