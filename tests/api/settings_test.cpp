// Settings by number and by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "tests/support/files.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

using Buffer = std::array<uint8_t, 16>;
constexpr uint8_t kUntouched = 0xAA;

// The buffer is filled with a marker first, so the bytes that the getter leaves alone can be told
// from those it writes.
Buffer read_buffer(const Session& session, int number) {
    Buffer buffer;
    buffer.fill(kUntouched);
    win32VKGetParameter(session.handle(), number, buffer.data());
    return buffer;
}

// The type must match the setting's width. If the getter writes fewer bytes, the rest of the value
// is made of markers: an unwritten int16_t reads as 0xAAAA, which is -21846.
template <typename T>
T read(const Session& session, int number) {
    T value;
    std::memcpy(&value, read_buffer(session, number).data(), sizeof value);
    return value;
}

// The setter gets only an address, so the type decides how many valid bytes lie behind it. Callers
// with a plain literal must name the type, or it would be passed as an int.
template <typename T>
void write(const Session& session, int number, T value) {
    win32VKSetParameter(session.handle(), number, &value);
}

TEST(Parameters, ClampsAndSideEffects) {
    constexpr struct {
        int number;
        int16_t value;
        int16_t expected;
        // Defaults to the number written, so only the cases that check another setting, or a
        // number beyond 16 bits, have to fill it in.
        int readFrom = number;
    } kCases[] = {
        {VEMRAK_PROPERTY_MinLength + 0x10000, -5, -5, VEMRAK_PROPERTY_MinLength},
        {VEMRAK_PROPERTY_SkewTolerance, 9, 5},
        {VEMRAK_PROPERTY_SkewTolerance, -1, 5},
        {VEMRAK_PROPERTY_MaxThreads, -1, 16},
        {VEMRAK_PROPERTY_MaxThreads, 0, 0},
        {VEMRAK_PROPERTY_SkewLineJump, 0, 1},
        {VEMRAK_PROPERTY_ColorChunks, 0, 1},
        {VEMRAK_PROPERTY_SkewSpeed, 0, 1},
        {VEMRAK_PROPERTY_SkewSpeed, -1, 5},
        {VEMRAK_PROPERTY_UseRunCache, 0x1FF, 255},
        {VEMRAK_PROPERTY_FilePathEncoding, 256, 0},
        {VEMRAK_PROPERTY_TimeOutOccurred, 1, 0},
        {VEMRAK_PROPERTY_Rotation, 2, 4, VEMRAK_PROPERTY_ScanDirection},
        {VEMRAK_PROPERTY_Rotation, 9, 15, VEMRAK_PROPERTY_ScanDirection},
        {VEMRAK_PROPERTY_QRCodeBWAutoMedianFilter, 0, 14, VEMRAK_PROPERTY_QRCodeAutoMedianFilter},
        {VEMRAK_PROPERTY_QRCodeAutoMedianFilter, 6, 0, VEMRAK_PROPERTY_QRCodeBWAutoMedianFilter},
    };
    // In the first case 0x10000 is added to the number and drops out again, so the value arrives
    // at the plain setting. The Rotation cases show a write that changes a second setting: 2 gives
    // a scan direction of 4, and 9 gives 15.
    for (const auto& [number, value, expected, readFrom] : kCases) {
        // A new session for each case keeps the side effects of one write out of the next.
        const Session session;
        write(session, number, value);
        EXPECT_EQ(read<int16_t>(session, readFrom), expected) << "setting " << number << " set to " << value;
    }
}

TEST(Parameters, TheGetterWritesOnlyTheBytesOfTheForm) {
    constexpr std::pair<int, int> kBytesOfNumber[] = {
        {VEMRAK_PROPERTY_MinLength, 2},
        {VEMRAK_PROPERTY_SkewTolerance, 2},
        {VEMRAK_PROPERTY_UseRunCache, 2},
        {VEMRAK_PROPERTY_TimeOut, 4},
        {VEMRAK_PROPERTY_UpperRatio, 4},
        {VEMRAK_PROPERTY_TifSplitValues, 8},
        {VEMRAK_PROPERTY_ScanRect, 16},
        {VEMRAK_PROPERTY_QRCodeRatio1, 0},
        {VEMRAK_PROPERTY_DataMatrixParams, 0},
        {VEMRAK_PROPERTY_SplitAllowed, 0},
        {15, 0},
        {-1, 0},
    };
    const Session session;
    for (const auto& [number, bytes] : kBytesOfNumber) {
        const Buffer buffer = read_buffer(session, number);
        // The position of the first marker is the number of bytes written; for the 16-byte
        // rectangle no marker is left and the search ends at 16. The count holds as long as no
        // default value contains the marker byte itself.
        EXPECT_EQ(std::ranges::find(buffer, kUntouched) - buffer.begin(), bytes) << "setting " << number;
    }
}

TEST(Parameters, BypassTheCopiesThatNamedSettersAndLoadsRefresh) {
    Session session;
    // A write by number changes the stored setting, but the named getter reads a copy, which stays
    // at 200 until a load refreshes it. The load needs no settings in it: a lone comment element
    // is enough.
    write<int16_t>(session, VEMRAK_PROPERTY_BitmapResolution, 400);
    EXPECT_EQ(mtGetBitmapResolution(session.handle()), 200);
    session.load("<Comment/>");
    EXPECT_EQ(mtGetBitmapResolution(session.handle()), 400);

    // The named setter updates both places at once.
    mtSetBitmapResolution(session.handle(), 300);
    EXPECT_EQ(mtGetBitmapResolution(session.handle()), 300);
    EXPECT_EQ(read<int16_t>(session, VEMRAK_PROPERTY_BitmapResolution), 300);
}

TEST(Accessors, ReturnWhatTheyWereGivenAndKeepTheirWidth) {
    const Session session;
    const VemrakSession handle = session.handle();
    // The setter returns its argument, not what was stored, so a caller who wants the value in
    // force has to read it back: 20 is returned and 16 is kept.
    EXPECT_EQ(mtSetMaxThreads(handle, 20), 20);
    EXPECT_EQ(mtGetMaxThreads(handle), 16);
    // The stored form has 16 bits: 0x1FFFF keeps 0xFFFF, which reads as -1.
    EXPECT_EQ(mtSetReadCode93(handle, 0x1FFFF), 0x1FFFF);
    EXPECT_EQ(mtGetReadCode93(handle), -1);
    EXPECT_EQ(mtSetPdfDpi(handle, 0), 0);
    EXPECT_EQ(mtGetPdfDpi(handle), 300);
    EXPECT_EQ(mtSetUpperRatio(handle, 2.5), 2.5);
    EXPECT_EQ(mtGetUpperRatio(handle), 0.0);

    mtSetContrast(handle, -100);
    EXPECT_EQ(read<int32_t>(session, VEMRAK_PROPERTY_Contrast), -100);
    mtSetLineJump(handle, 70000);
    EXPECT_EQ(mtGetLineJump(handle), 70000);
    // The narrow getter sees the low 16 bits: 70000 - 65536 = 4464. In the other direction, the
    // narrow setter extends the sign, so -2 stays -2 in the wide one.
    EXPECT_EQ(mtGetLineJumpA(handle), 4464);
    mtSetLineJumpA(handle, -2);
    EXPECT_EQ(mtGetLineJump(handle), -2);
}

TEST(Accessors, TheDefaultSessionHasSettingsOfItsOwn) {
    // The default session is shared by the whole process, so its time-out is saved here and put
    // back at the end for the tests that follow.
    const int32_t before = vkGetTimeOut();
    vkSetTimeOut(100000);
    EXPECT_EQ(vkGetTimeOut(), 100000);
    EXPECT_EQ(mtGetTimeOut(Session().handle()), 5000);
    vkSetTimeOut(before);
}

TEST(Accessors, TextsAreCopiedAndCut) {
    const Session session;
    const VemrakSession handle = session.handle();
    // Longer than both fixed limits below, so that each cut shows.
    const std::string text(600, 'x');
    // Both sides are char pointers, so this compares addresses: the caller gets the same pointer
    // back. The getter lines compare contents, because one side there is a std::string.
    EXPECT_EQ(mtSetPattern(handle, text.c_str()), text.c_str());
    EXPECT_EQ(mtGetPattern(handle), text.substr(0, 259));
    mtSetPdfPassword(handle, text.c_str());
    EXPECT_EQ(mtGetPdfPassword(handle), text.substr(0, 511));

    mtSetTifSplitValues(handle, text.c_str());
    // The argument is the session's own stored text. The setter has to copy it before it releases
    // the old one, or it would read freed memory.
    mtSetTifSplitValues(handle, mtGetTifSplitValues(handle));
    EXPECT_EQ(mtGetTifSplitValues(handle), text);

    // Null is kept as null for the split values, but turns into an empty text for the pattern.
    mtSetTifSplitValues(handle, nullptr);
    mtSetPattern(handle, nullptr);
    EXPECT_EQ(mtGetTifSplitValues(handle), nullptr);
    EXPECT_STREQ(mtGetPattern(handle), "");
}

TEST(Accessors, TheTraceFileIsClosedWhenItChangesAndForgottenWhenItFails) {
    const TemporaryFolder folder;
    Session session;
    mtSetDebugTraceFile(session.handle(), folder.file("trace.txt").c_str());
    EXPECT_EQ(mtGetDebugTraceFile(session.handle()), folder.file("trace.txt"));
    session.scan(labelled_page("TRACED"));

    // The folder in this path doesn't exist, so the new file can't be opened. The old one must be
    // closed anyway, which is what makes its text complete for the read below.
    mtSetDebugTraceFile(session.handle(), folder.file("missing/trace.txt").c_str());
    EXPECT_STREQ(mtGetDebugTraceFile(session.handle()), "");
    const std::string trace = read_file(folder.file("trace.txt"));
    EXPECT_NE(trace.find("TRACED"), std::string::npos);
    session.scan(labelled_page("SILENT"));
    // The failed change must not fall back to the earlier file: this scan may add nothing to it.
    EXPECT_EQ(read_file(folder.file("trace.txt")), trace);
}

TEST(Accessors, TheScanRectangleLimitsTheScan) {
    const Image page = Image(1200, 400).paste(labelled_page("LEFT"), 20, 50).paste(labelled_page("RIGHT"), 640, 50);
    Session session("<MaxBarcodesPerPage>0</>");
    // With 1 as the last argument the edges are percentages: 50 to 100 percent of 1200 pixels is
    // 600 to 1200, which holds the label pasted at 640. With 0 below they are pixels, and 0 to 600
    // holds the one at 20.
    EXPECT_EQ(mtSetScanRect(session.handle(), 50, 0, 100, 100, 1), 1);
    EXPECT_EQ(values(session.scan(page)), Texts{"RIGHT"});
    mtSetScanRectA(session.handle(), 0, 0, 600, 400, 0);
    EXPECT_EQ(values(session.scan(page)), Texts{"LEFT"});
}

TEST(NumberedReads, HandOutArraysAndHideThemFromTheGetters) {
    const TemporaryFolder folder;
    // The name says JPEG and the content is TIFF, so the calls below show which of the two each
    // one goes by.
    write_tiff(folder.file("pages.jpg"), {labelled_page("FIRST"), labelled_page("SECOND")});
    const VemrakSession session = win32VKCreateBarCodeSession();
    ASSERT_EQ(mtScanBarCode(session, folder.file("pages.jpg").c_str()), 2);

    VemrakTexts texts = nullptr, types = nullptr;
    // Without a type this read fails, though the general scan above found both pages in the same
    // file. The failure leaves no error code; naming the type makes the read work.
    EXPECT_EQ(win32VKReadBarCode(session, folder.file("pages.jpg").c_str(), nullptr, &texts, &types), -1);
    EXPECT_EQ(mtGetLastError(session), 0);
    ASSERT_EQ(win32VKReadBarCode(session, folder.file("pages.jpg").c_str(), "TIF", &texts, &types), 2);
    EXPECT_EQ(Texts(texts, texts + 2), (Texts{"FIRST", "SECOND"}));
    EXPECT_STREQ(types[1], "CODE128");

    PackedRows rows = labelled_page("BITMAP").inverted().packed(Depth::kBlackAndWhite);
    const VemrakBitmap bitmap = {0, rows.width, rows.height, rows.bytesPerRow, 1, 1, rows.bytes.data()};
    ASSERT_EQ(win32VKReadBarCodeFromBitmap(session, &bitmap, 200, &texts, &types, 1), 1);
    EXPECT_STREQ(texts[0], "BITMAP");
    // The numbered reads hand their results out through the arrays alone, so the getters find
    // nothing even directly after a successful read.
    EXPECT_STREQ(mtGetBarString(session, 1), "");
    // This session comes from the plain create call, not from the Session helper, so the test has
    // to free it itself.
    win32VKFreeBarCodeSession(session);
}

}  // namespace
}  // namespace vemrak::test
