// What needs the handles, the devices or the programs of a POSIX system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

namespace fs = std::filesystem;

// The device opens normally, and ENOSPC turns up when bytes are really written to it. A writer
// that buffers its output therefore learns of the failure at a flush or at the close.
constexpr const char* kFullDisk = "/dev/full";

// The block borrows the string's storage instead of copying it, and the string comes by non-const
// reference, so whatever the writer changes in the DIB is visible to the caller afterwards.
int save_dib(std::string& dib, const std::string& path) {
    VemrakGlobalMemory block = {dib.data(), dib.size()};
    return vkSaveDIBtoBMP(&block, path.c_str());
}

TEST(Writers, ADibBecomesItsBmpFile) {
    constexpr size_t kImageSizeField = 20;
    const Image image = labelled_page("SAVED");
    const TemporaryFolder folder;
    for (const DibLayout layout : {DibLayout{.bitsPerPixel = 1}, {.bitsPerPixel = 24, .topDown = true}}) {
        std::string dib = dib_bytes(image, layout);
        // A zero size field is allowed for uncompressed images, so the writer has to work the size
        // out from width, depth and height.
        poke(dib, kImageSizeField, 0);
        std::string expected = bmp_bytes(image, layout);
        // In the file the field lies 14 bytes further on, behind the BMP file header. Rows are
        // rounded up to whole 32-bit units: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes a
        // row.
        poke(expected, 14 + kImageSizeField, (image.width() * layout.bitsPerPixel + 31) / 32 * 4 * image.height());

        ASSERT_EQ(save_dib(dib, folder.file("saved.bmp")), 1);
        EXPECT_TRUE(read_file(folder.file("saved.bmp")) == expected) << layout.bitsPerPixel << " bits";
        // The DIB went in with a zero there, so it can match the tail of the file only if the
        // writer put the size into the caller's own block.
        EXPECT_TRUE(expected.ends_with(dib)) << "the computed size stays in the DIB";
    }
}

TEST(Writers, AnUnsoundDibLeavesNoFile) {
    const TemporaryFolder folder;
    // One missing byte at the end is enough for a refusal, and so is a 108-byte header on an
    // otherwise complete DIB.
    std::string cut = dib_bytes(labelled_page("SAVED"));
    cut.pop_back();
    std::string longHeader = dib_bytes(labelled_page("SAVED"), {.headerSize = 108});
    EXPECT_EQ(save_dib(cut, folder.file("saved.bmp")), 0);
    EXPECT_EQ(save_dib(longHeader, folder.file("saved.bmp")), 0);
    EXPECT_EQ(vkSaveDIBtoBMP(nullptr, folder.file("saved.bmp").c_str()), 0);
    // Checked last, so that it covers all three refusals: not even an empty or partial file may
    // remain.
    EXPECT_EQ(folder.names(), Texts{});
}

TEST(Writers, ADumpCanBeScanned) {
    const TemporaryFolder folder;
    PackedRows rows = labelled_page("DUMPED").packed(Depth::kGrey, RowOrder::kTopDown);
    VemrakBitmap bitmap = {0, rows.width, rows.height, rows.bytesPerRow, 1, 8, rows.bytes.data()};
    ASSERT_EQ(vkSaveBitmap(&bitmap, folder.file("page.dat").c_str()), 1);
    // The dump is the raw record followed directly by the rows, with nothing between or after
    // them.
    EXPECT_EQ(fs::file_size(folder.file("page.dat")), sizeof bitmap + rows.bytes.size());
    EXPECT_EQ(values(Session().scan_file(folder.file("page.dat"))), Texts{"DUMPED"});
}

// Each of these files is small enough to fail only when it is closed.
TEST(Writers, AFullDiskIsAFailure) {
    const TemporaryFolder folder;
    const Session session;
    write_file(folder.file("job.xml"), "<VemrakBarcode></VemrakBarcode>");
    uint8_t pixels[4] = {};
    VemrakBitmap bitmap = {0, 4, 1, 4, 1, 8, pixels};
    std::string dib = dib_bytes(Image(4, 1));

    // Each writer has valid input here, so a 0 can come only from the output. A writer that
    // ignored the result of its close would report success.
    EXPECT_EQ(mtExportXMLSettings(session.handle(), kFullDisk), 0);
    EXPECT_EQ(mtSaveResults(session.handle(), kFullDisk), 0);
    EXPECT_EQ(mtProcessXML(session.handle(), folder.file("job.xml").c_str(), kFullDisk, 1), 0);
    EXPECT_EQ(vkSaveBitmap(&bitmap, kFullDisk), 0);
    EXPECT_EQ(save_dib(dib, kFullDisk), 0);
}

TEST(Shell, TheViewerGetsThePathAsOneArgumentAndStartsInItsFolder) {
    const TemporaryFolder folder;
    write_file(folder.file("xdg-open"), "#!/bin/sh\necho \"$#:$1\" > partial && mv partial started\n");
    fs::permissions(folder.file("xdg-open"), fs::perms::owner_all);
    // Copied into a string because the later setenv may invalidate the storage that getenv points
    // to.
    const std::string searchPath = std::getenv("PATH");
    // A shell that saw this name unquoted would split it at the space, end the command at the
    // semicolon and run the substitution.
    const std::string document = folder.file("a b; $(exit).pdf");

    setenv("PATH", (folder.path() + ':' + searchPath).c_str(), 1);
    EXPECT_EQ(MySystem(nullptr, nullptr, document.c_str()), 0);
    setenv("PATH", searchPath.c_str(), 1);

    // The viewer may still be running when the call returns, so the test waits for its file, for
    // 3000 * 10 ms = 30 seconds at most.
    for (int wait = 0; wait < 3000 && !fs::exists(folder.file("started")); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read_file(folder.file("started")), "1:" + document + '\n');
}

TEST(Shell, RegisteringAServerTellsHowFarItGot) {
    // The codes follow the stages: -2 when the library can't be loaded, -3 when it loads but has
    // no registration entry, as with the maths library, and -4 when the entry runs and reports
    // failure.
    EXPECT_EQ(RegisterOCX(nullptr, nullptr, "/no/such/server.so"), -2);
    EXPECT_EQ(RegisterOCX(nullptr, nullptr, "libm.so.6"), -3);
    EXPECT_EQ(RegisterOCX(nullptr, nullptr, COM_SERVER), 0);
    setenv("COM_SERVER_FAILS", "1", 1);
    EXPECT_EQ(RegisterOCX(nullptr, nullptr, COM_SERVER), -4);
    // The variable belongs to the whole process and would make later registrations fail too.
    unsetenv("COM_SERVER_FAILS");
}

}  // namespace
}  // namespace vemrak::test
