// PDFium is looked for once in the life of the library, so each test loads a copy of the library for itself. Some other
// library plays PDFium: error 5001 tells that it was found, 5000 that it was not.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/libraries.h"
#include "tests/support/files.h"
#include "vemrak/barcode.h"

// The header lends only the type; the address comes from the copy in library_, so that the call
// reaches the copy's own state.
#define EXPORT_OF_COPY(name) reinterpret_cast<decltype(&name)>(platform::find_function(library_, #name))

namespace vemrak::test {
namespace {

namespace fs = std::filesystem;

class PdfiumLoading : public testing::Test {
protected:
    // The copy is loaded while start is the current folder, and later becomes current straight
    // afterwards. A search that used the folder of the moment would therefore look in the wrong
    // one of the two.
    void SetUp() override {
        fs::copy_file(LIBRARY_PATH, home.file("copy"));
        fs::current_path(start.path());
        library_ = platform::load_library(home.file("copy").c_str());
        fs::current_path(later.path());
        ASSERT_TRUE(library_);
    }

    void TearDown() override {
        // Leaves the temporary folder before the fixture's folders are destroyed. This also runs
        // when SetUp has failed, hence the check for null below.
        fs::current_path(original_);
        if (library_) platform::free_library(library_);
    }

    static void put_library(const fs::path& path) {
        fs::create_directories(path.parent_path());
        fs::copy_file(OTHER_LIBRARY_PATH, path);
    }

    int error_of_a_scan(const char* settings = "<PdfDpi>72</>") {
        const VemrakSession session = EXPORT_OF_COPY(mtCreateBarcodeInstance)();
        EXPORT_OF_COPY(mtLoadXMLSettings)(session, settings, /*quiet*/ 1);
        EXPECT_EQ(EXPORT_OF_COPY(mtScanBarCode)(session, "any.pdf"), -1);
        // The error belongs to the session, so it is read before the session is destroyed.
        const int error = EXPORT_OF_COPY(mtGetLastError)(session);
        EXPORT_OF_COPY(mtDestroyBarcodeInstance)(session);
        return error;
    }

    TemporaryFolder home, start, later;
    const std::string name = platform::kPdfiumFileNames.back();

private:
    fs::path original_ = fs::current_path();
    platform::Library library_ = nullptr;
};

TEST_F(PdfiumLoading, FolderEnteredLaterIsNotSearchedAndTheFailureStays) {
    for (const std::string& place : {name, "Dll/" + name, std::string("own/build")}) put_library(later.file(place));
    EXPECT_EQ(error_of_a_scan("<PdfiumPath>own/build</>"), VEMRAK_ERROR_PDFIUM_MISSING);
    // The library now lies where the search does look, yet the same copy must go on reporting it
    // missing, because the first failure is kept.
    put_library(start.file(name));
    EXPECT_EQ(error_of_a_scan(), VEMRAK_ERROR_PDFIUM_MISSING);
}

TEST_F(PdfiumLoading, FolderOfTheStartIsSearched) {
    put_library(start.file("Dll/" + name));
    EXPECT_EQ(error_of_a_scan(), VEMRAK_ERROR_PDFIUM_INCOMPLETE);
}

TEST_F(PdfiumLoading, RelativePdfiumPathStartsThereToo) {
    // The setting is the same as in the first test; only the folder differs, which shows that a
    // relative path counts from the start folder.
    put_library(start.file("own/build"));
    EXPECT_EQ(error_of_a_scan("<PdfiumPath>own/build</>"), VEMRAK_ERROR_PDFIUM_INCOMPLETE);
}

}  // namespace
}  // namespace vemrak::test
