// Scans the documents of draw_fixtures through vemrak.dll, by every road that only Windows has or that differs there.
//
//     windows_test FOLDER      FOLDER holds the documents; vemrak.dll and pdfium64.dll stand beside this program
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/windows/fixtures.h"
#include "vemrak/barcode.h"

using namespace vemrak::windows_test;
namespace fs = std::filesystem;

namespace {

// Pages count from 1. The defaulted comparison covers both members, so the right value on the
// wrong page is a mismatch.
struct Barcode {
    std::string value;
    int page;
    bool operator==(const Barcode&) const = default;
};
using Barcodes = std::vector<Barcode>;

// Set once by main before any test runs; after that it is only read.
fs::path theFolder;

// In C++20 u8string holds char8_t, which does not convert to std::string, so the bytes are copied
// over one by one.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The name is decoded as UTF-8, not in the code page of the system, so the name outside ASCII
// reaches the file system intact.
std::string fixture(const char* name) {
    return utf8(theFolder / fs::u8path(name));
}

// Binary mode matters on Windows: text mode would turn CR LF pairs into LF and could stop at a
// 0x1A byte, damaging images.
std::string read_bytes(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string describe(const Barcodes& barcodes) {
    std::string text = "[";
    for (const Barcode& barcode : barcodes) text += " " + barcode.value + "@" + std::to_string(barcode.page);
    return text + " ]";
}

// A session that reads Code 128 only and reports every barcode of a page, quietly.
struct Session {
    VemrakSession handle = mtCreateBarcodeInstance();

    // The caller's settings are appended after the common one, so a test passes only the elements
    // it needs.
    explicit Session(const std::string& settings = {}) {
        mtLoadXMLSettings(handle, ("<MaxBarcodesPerPage>0</>" + settings).c_str(), 1);
    }
    ~Session() { mtDestroyBarcodeInstance(handle); }

    // Barcode indexes start at 1, unlike the vector's. A negative count skips the loop and gives
    // an empty list, so a failed scan shows up in expect as "found [ ]". The values are copied
    // into strings, so the list outlives the session.
    Barcodes results(int count) const {
        Barcodes barcodes;
        for (int i = 1; i <= count; ++i) barcodes.push_back({mtGetBarString(handle, i), mtGetBarStringPage(handle, i)});
        return barcodes;
    }
    // Calls such as Session().scan(path) rely on the list owning its text: the temporary session
    // is destroyed at the end of the full expression.
    Barcodes scan(const std::string& path) const { return results(mtScanBarCode(handle, path.c_str())); }
};

// An empty text when the check holds, else what went wrong.
using Check = std::function<std::string()>;

// The vectors are compared element by element, so order and duplicates count: A then B does not
// equal B then A, and a barcode reported twice fails.
std::string expect(const Barcodes& found, const Barcodes& wanted) {
    return found == wanted ? "" : "found " + describe(found) + ", wanted " + describe(wanted);
}

Barcodes document_barcodes() {
    return {{kDocumentValues[0], kDocumentPages[0]}, {kDocumentValues[1], kDocumentPages[1]}};
}

// Failures are gathered rather than returned at the first, so one run names every format that
// fails. Each file gets a fresh session.
std::string every_format_is_read() {
    std::string failures;
    for (const FormatFixture& format : kFormats) {
        const std::string failure = expect(Session().scan(fixture(format.file)), {{format.value, 1}});
        if (!failure.empty()) failures += std::string(format.file) + ": " + failure + "; ";
    }
    return failures;
}

std::string a_file_in_memory_is_read() {
    const std::string bytes = read_bytes(fixture(kFormats[0].file));
    const Session session;
    return expect(session.results(mtScanBarCodeFromString(session.handle, bytes.data(), bytes.size())),
                  {{kFormats[0].value, 1}});
}

// Only the middle one of the three pages has a symbol, so the expected page 2 also checks that
// blank pages are counted.
std::string a_pdf_is_rendered() {
    return expect(Session().scan(fixture(kDocumentPdf)), {{kPdfValue, 2}});
}

std::string paths_may_leave_ascii() {
    const std::string path = fixture(kUnicodeFile);
    if (std::string failure = expect(Session().scan(path), {{kUnicodeValue, 1}}); !failure.empty()) {
        return "UTF-8: " + failure;
    }
    // The same file goes through the wide entry point. wchar_t is 16 bits on Windows, and `wide`
    // has to stay alive during the call because only a pointer to its units is passed.
    const std::u16string wide = (theFolder / fs::u8path(kUnicodeFile)).u16string();
    const Session session;
    const int count = mtScanBarCodeW(session.handle, reinterpret_cast<const VemrakUtf16*>(wide.c_str()));
    return expect(session.results(count), {{kUnicodeValue, 1}});
}

// The document is cut before each page with a barcode, into files named from the template.
std::string a_document_is_split_into_files(const char* extension) {
    const fs::path folder = theFolder / (std::string("split-") + extension);
    // Parts left by an earlier run would be scanned below and counted as found, so the folder is
    // emptied first.
    fs::remove_all(folder);
    fs::create_directory(folder);
    // For "tif" the template ends in split-tif/part%d.tif. The extension is the only thing that
    // differs between the two tests using this function.
    const std::string settings = "<TifSplitMode>0</><TifSplitPath>" + utf8(folder / "part%d.") + extension + "</>";
    // The splitting session is a temporary, gone once this condition's initializer is done, so the
    // parts are read back after it has been destroyed.
    if (std::string failure = expect(Session(settings).scan(fixture(kDocumentTiff)), document_barcodes());
        !failure.empty()) {
        return "the scan " + failure;
    }

    Barcodes found;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        for (Barcode barcode : Session().scan(utf8(file.path()))) found.push_back(barcode);
    }
    // With cuts before pages 1 and 4, the six pages become 1 to 3 and 4 to 6. Each barcode
    // therefore moves to page 1 of its own file.
    return expect(found, {{kDocumentValues[0], 1}, {kDocumentValues[1], 1}});
}

std::string bitmap_handles_are_read() {
    const std::wstring path = (theFolder / kFormats[3].file).wstring();
    // The flag makes LoadImage return a DIB section, which keeps the file's own pixel format;
    // without it the bitmap is converted to one compatible with the display. The scan has to cope
    // with both.
    for (const UINT kind : {UINT{LR_CREATEDIBSECTION}, UINT{0}}) {
        const auto bitmap =
            static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | kind));
        if (!bitmap) return "LoadImage failed";
        const Session session;
        const Barcodes found = session.results(mtScanBarCodeFromBitmap(session.handle, bitmap));
        // Deleted as soon as the results are copied, ahead of the early return below, so a
        // mismatch does not leak the bitmap.
        DeleteObject(bitmap);
        if (std::string failure = expect(found, {{kFormats[3].value, 1}}); !failure.empty()) {
            return (kind ? "DIB section: " : "device bitmap: ") + failure;
        }
    }
    return "";
}

// A packed DIB is a BMP file without its 14-byte file header: the info header comes first, then
// any colour table and the pixels. Dropping those bytes from the BMP fixture is enough to make
// one.
std::string a_packed_dib_is_read() {
    constexpr size_t kFileHeaderSize = 14;
    const std::string file = read_bytes(fixture(kFormats[3].file));
    const HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, file.size() - kFileHeaderSize);
    if (!dib) return "GlobalAlloc failed";
    // A movable block is known by a handle, not an address, so it must be locked to be written to.
    // The last argument of copy is the offset to start from, which skips the file header.
    file.copy(static_cast<char*>(GlobalLock(dib)), file.size() - kFileHeaderSize, kFileHeaderSize);
    GlobalUnlock(dib);
    const Session session;
    const Barcodes found = session.results(mtScanBarCodeFromDIB(session.handle, dib));
    // The test still owns the block after the scan and frees it itself.
    GlobalFree(dib);
    return expect(found, {{kFormats[3].value, 1}});
}

// Each thread count must give the same barcodes in the same page order, so pages finishing out of
// turn must not reorder the results.
std::string threads_find_what_one_thread_finds() {
    for (const int threads : {1, 2, 4, 8}) {
        const std::string settings = "<MaxThreads>" + std::to_string(threads) + "</>";
        if (std::string failure = expect(Session(settings).scan(fixture(kDocumentTiff)), document_barcodes());
            !failure.empty()) {
            return std::to_string(threads) + " threads: " + failure;
        }
    }
    return "";
}

std::string a_background_scan_is_collected() {
    const Session session("<MaxThreads>2</>");
    const std::string path = fixture(kDocumentTiff);
    if (mtScanBarCodeInBackground(session.handle, path.c_str()) != 0) return "the scan did not start";
    // The session is still taken by the background scan, so a second one on the same handle must
    // return -1 and leave this error. The error is read only when the return value was right.
    if (mtScanBarCode(session.handle, path.c_str()) != -1 ||
        mtGetLastError(session.handle) != VEMRAK_ERROR_BACKGROUND_EXISTS) {
        return "a second scan was not refused";
    }
    if (mtScanBarCodeWait(session.handle, -1) != 0) return "the wait failed";
    // The wait returns a status, not a number of barcodes, so the count is asked for separately,
    // and only once the wait has succeeded.
    return expect(session.results(mtGetBarCodeCount(session.handle)), document_barcodes());
}

template <typename Function>
Function function_of(HMODULE library, const char* name) {
    // Going through void* avoids a compiler warning about casting between unlike function types. A
    // missing name stays null, which the caller tests for.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A copy of the DLL is a module of its own, so that it is really unloaded, with threads of its sessions still asleep.
std::string the_library_loads_and_unloads() {
    const fs::path copy = fs::temp_directory_path() / "vemrak-unloaded.dll";
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The DLL is taken from beside this program, not from the documents' folder. Overwriting lets
    // the test run again when an earlier run returned early and left its copy behind.
    fs::copy_file(fs::path(self).parent_path() / "vemrak.dll", copy, fs::copy_options::overwrite_existing);
    const std::string path = fixture(kDocumentTiff);

    // Later rounds show that the library can be loaded again after an unload.
    for (int round = 0; round < 3; ++round) {
        const HMODULE library = LoadLibraryW(copy.c_str());
        if (!library) return "LoadLibrary failed";
        const auto load = function_of<short (*)(VemrakSession, const char*, int)>(library, "mtLoadXMLSettings");
        const auto scan = function_of<short (*)(VemrakSession, const char*)>(library, "mtScanBarCode");
        const auto scanDefault = function_of<short (*)(const char*)>(library, "vkScanBarCode");
        const auto create = function_of<VemrakSession (*)()>(library, "mtCreateBarcodeInstance");
        const auto destroy = function_of<void (*)(VemrakSession)>(library, "mtDestroyBarcodeInstance");
        const auto loadDefault = function_of<short (*)(const char*, int)>(library, "vkLoadXMLSettings");
        if (!load || !scan || !scanDefault || !create || !destroy || !loadDefault) return "a function is missing";

        // This session is destroyed before the unload, while the default session of the vk
        // functions has no handle and is left as it is. The unload is thus tried with both kinds
        // behind it.
        const VemrakSession session = create();
        load(session, "<MaxThreads>4</>", 1);
        const int count = scan(session, path.c_str());
        destroy(session);
        loadDefault("<MaxThreads>4</>", 1);
        const int defaultCount = scanDefault(path.c_str());  // its threads live until the unload

        // Only FreeLibrary is timed, so slow scans cannot trip the five-second limit below.
        const auto start = std::chrono::steady_clock::now();
        FreeLibrary(library);
        const auto took = std::chrono::steady_clock::now() - start;
        // Checked after the unload, so that wrong counts do not leave the module loaded.
        if (count != 2 || defaultCount != 2) {
            return "the scans found " + std::to_string(count) + " and " + std::to_string(defaultCount) + " barcodes";
        }
        // A handle here would mean the module's reference count had not dropped to zero.
        if (GetModuleHandleW(copy.c_str())) return "the library stayed loaded";
        if (took > std::chrono::seconds(5)) return "the unload waited";
    }
    // Windows refuses to delete a DLL that is still mapped, so this has to come after the last
    // unload.
    fs::remove(copy);
    return "";
}

struct Test {
    const char* name;
    Check check;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_test FOLDER\n");
        return 2;
    }
    // Made absolute so that later paths do not depend on the current directory.
    theFolder = fs::absolute(argv[1]);

    const Test tests[] = {
        {"EveryFormatIsRead", every_format_is_read},
        {"AFileInMemoryIsRead", a_file_in_memory_is_read},
        {"APdfIsRendered", a_pdf_is_rendered},
        {"PathsMayLeaveAscii", paths_may_leave_ascii},
        {"ADocumentIsSplitIntoTiffFiles", [] { return a_document_is_split_into_files("tif"); }},
        {"ADocumentIsSplitIntoPdfFiles", [] { return a_document_is_split_into_files("pdf"); }},
        {"BitmapHandlesAreRead", bitmap_handles_are_read},
        {"APackedDibIsRead", a_packed_dib_is_read},
        {"ThreadsFindWhatOneThreadFinds", threads_find_what_one_thread_finds},
        {"ABackgroundScanIsCollected", a_background_scan_is_collected},
        {"TheLibraryLoadsAndUnloads", the_library_loads_and_unloads},
    };
    int passed = 0, failed = 0;
    for (const Test& test : tests) {
        // An empty text is a pass. A failed check does not stop the run; the tests after it still
        // take place.
        const std::string failure = test.check();
        std::printf("%s %s%s%s\n", failure.empty() ? "PASS" : "FAIL", test.name, failure.empty() ? "" : ": ",
                    failure.c_str());
        // Both branches are int variables, so the conditional yields the variable itself and the
        // increment lands on the chosen counter.
        ++(failure.empty() ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
