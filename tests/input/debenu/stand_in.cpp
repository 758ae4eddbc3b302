/*
 * Answers the exported PDF library calls from a description that a test hands over through
 * use_stand_in, which has to come before the calls that read it. Handles are plain numbers: a page
 * reference or an image list is a page number plus a base, so later calls get the page back by
 * subtraction. Calls that hand something out raise a shared count and their releases lower it,
 * which lets a test see whether all was given back. Selections and returned strings belong to the
 * calling thread, so a select and the call that relies on it must run on the same one.
 */
#include "tests/input/debenu/stand_in.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "vemrak/barcode.h"

namespace {

using namespace vemrak::test;
using Text = const char16_t*;

constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr int kInstance = 11, kDocument = 22, kFile = 33, kImage = 44;
// Page 3 has the reference 103 and the image list 203.
constexpr int kPageReferenceBase = 100, kListBase = 200;

// Shared by all threads and not owned: the test keeps the object alive for as long as calls are
// made.
StandIn* standIn = nullptr;

// An instance lives on one thread.
thread_local int selectedPage = 0;
// Counted from 1 within the selected page, with kImage already taken off.
thread_local int selectedImage = 0;
thread_local int textLength = 0;
// Holds the bytes behind the last pointer that deliver() gave out on this thread; the next
// delivery overwrites them.
thread_local std::string result;
thread_local std::string extractedRange;

// The path does the conversion from UTF-16 to UTF-8, also for page ranges, which are no paths. Its
// char8_t units are then copied into a plain string.
std::string narrow(Text text) {
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return {utf8.begin(), utf8.end()};
}

// Gives 1, so that an export can record its call and report success in one expression.
template <typename... Arguments>
int note(const char* name, const Arguments&... arguments) {
    std::ostringstream call;
    call << name;
    ((call << ' ' << arguments), ...);
    // The text is complete by now, so threads wait for each other only while it is appended.
    const std::lock_guard lock(standIn->callsMutex);
    standIn->calls.push_back(call.str());
    return 1;
}

// A refused request adds 0 to the count and gives the handle 0, so a failed load leaves nothing to
// release.
int acquire(bool possible, int handle) {
    standIn->held += possible;
    return possible ? handle : 0;
}

int release(bool valid) {
    standIn->held -= valid;
    return valid;
}

int page_count() {
    return static_cast<int>(standIn->pages.size());
}

// Pages count from 1; at() throws for page 0 as well as for one past the end.
const StandInPage& page_at(int number) {
    return standIn->pages.at(number - 1);
}

const StandInImage& image_at(int list, int item) {
    return page_at(list - kListBase).images.at(item - 1);
}

// A heightShare of 0.5 gives 396 points for property 502. Properties other than 502 and 503 give
// 0, which puts the image in the corner of the page.
double corner(const StandInImage& image, int property) {
    return property == 502 ? image.heightShare * kPageHeight : property == 503 ? image.widthShare * kPageWidth : 0;
}

// Keeps a copy, because the caller gets a bare pointer and asks for the length in a second call.
const char* deliver(const std::string& bytes) {
    return (result = bytes).data();
}

const char* render(const char* call, double dpi, int page, int options) {
    note(call, dpi, page, options);
    // Counting up and reading are one atomic step, so the second of two overlapping renderings
    // sees 2. The pause below makes an overlap long enough to be noticed.
    if (++standIn->rendering > 1) standIn->renderedAtOnce = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --standIn->rendering;
    return deliver(options == 10 ? page_at(page).tiff : page_at(page).bmp);
}

// The text itself stays empty; a caller learns of it through the length that is stored here.
Text page_text(int page) {
    textLength = page_at(page).textLength;
    return u"";
}

// A written file tells how it came about.
int write(Text path, const std::string& content) {
    // The limit counts UTF-8 bytes. At 260 or more the file is not even created, since the right
    // side is not evaluated.
    return narrow(path).size() < 260 && (std::ofstream(std::filesystem::path(path)) << content).good();
}

}  // namespace

// clang-format off
extern "C" {
VEMRAK_API void use_stand_in(StandIn* next) { standIn = next; }

VEMRAK_API int DPLCreateLibrary() { return acquire(true, kInstance); }
VEMRAK_API int DPLReleaseLibrary(int instance) { return release(instance == kInstance); }
VEMRAK_API int DPLLastErrorCode(int) { return standIn->loadErrorCode; }
VEMRAK_API int DPLStringResultLength(int) { return textLength; }
VEMRAK_API int DPLAnsiStringResultLength(int) { return static_cast<int>(result.size()); }
VEMRAK_API int DPLSelectRenderer(int, int renderer) { return note("SelectRenderer", renderer); }
VEMRAK_API int DPLSetPDFiumFileName(int, Text) { return standIn->renderersInstalled; }
VEMRAK_API int DPLSetDPLRFileName(int, Text) { return standIn->renderersInstalled; }
VEMRAK_API int DPLSetRenderScale(int, double scale) { return note("SetRenderScale", scale); }

// acquire() hands the length back as if it were a handle, so one expression counts the buffer and
// sizes it. DPLReleaseBuffer undoes both.
VEMRAK_API char* DPLCreateBuffer(int, int length) { return new char[acquire(true, length)]; }
VEMRAK_API int DPLAddToBuffer(int, char* buffer, const char* bytes, int length) { std::copy_n(bytes, length, buffer); return 1; }
VEMRAK_API int DPLReleaseBuffer(int, char* buffer) { delete[] buffer; return release(true); }
VEMRAK_API int DPLLoadFromString(int, const char* buffer, Text password) { return acquire(buffer[0] == '%' && password == standIn->password, 1); }
VEMRAK_API int DPLLoadFromFile(int, Text path, Text password) { return acquire(std::filesystem::exists(path) && password == standIn->password, 1); }
VEMRAK_API int DPLSelectedDocument(int) { return kDocument; }
// Clearing the result makes its length 0, so bytes that are still wanted have to be copied before
// the document goes.
VEMRAK_API int DPLRemoveDocument(int, int document) { result.clear(); return release(document == kDocument); }
VEMRAK_API int DPLPageCount(int) { return page_count(); }
VEMRAK_API int DPLSelectPage(int, int page) { selectedPage = page; return page >= 1 && page <= page_count(); }
VEMRAK_API double DPLPageWidth(int) { return kPageWidth; }
VEMRAK_API double DPLPageHeight(int) { return kPageHeight; }
VEMRAK_API double DPLGetPageBox(int, int, int dimension) { return dimension == 2 ? kPageWidth : kPageHeight; }
VEMRAK_API Text DPLGetPageText(int, int) { return page_text(selectedPage); }
VEMRAK_API int DPLGetPageImageList(int, int) { return acquire(true, kListBase + selectedPage); }
VEMRAK_API int DPLGetImageListCount(int, int list) { return static_cast<int>(page_at(list - kListBase).images.size()); }
VEMRAK_API double DPLGetImageListItemDblProperty(int, int list, int item, int property) { return corner(image_at(list, item), property); }
// Item 2 gets the image number 46, which DPLSelectImage turns back into 2.
VEMRAK_API int DPLGetImageListItemIntProperty(int, int list, int item, int property) { return property == 405 ? kImage + item : image_at(list, item).type; }
VEMRAK_API int DPLSelectImage(int, int image) { selectedImage = image - kImage; return 1; }
VEMRAK_API const char* DPLSaveImageToString(int) { return deliver(image_at(kListBase + selectedPage, selectedImage).bytes); }
VEMRAK_API int DPLReleaseImageList(int, int list) { return release(list > kListBase); }
VEMRAK_API const char* DPLRenderPageToString(int, double dpi, int page, int options) { return render("RenderPageToString", dpi, page, options); }

// Without directAccessWorks this way of opening fails while DPLLoadFromFile still succeeds.
VEMRAK_API int DPLDAOpenFileReadOnly(int, Text path, Text password) { return acquire(standIn->directAccessWorks && std::filesystem::exists(path) && password == standIn->password, kFile); }
VEMRAK_API int DPLDACloseFile(int, int file) { result.clear(); return release(file == kFile); }
VEMRAK_API int DPLDAGetPageCount(int, int) { return page_count(); }
VEMRAK_API int DPLDAFindPage(int, int, int page) { return page >= 1 && page <= page_count() ? kPageReferenceBase + page : 0; }
VEMRAK_API double DPLDAGetPageWidth(int, int, int) { return kPageWidth; }
VEMRAK_API double DPLDAGetPageHeight(int, int, int) { return kPageHeight; }
VEMRAK_API Text DPLDAExtractPageText(int, int, int reference, int) { return page_text(reference - kPageReferenceBase); }
VEMRAK_API int DPLDAGetPageImageList(int, int, int reference) { return acquire(true, kListBase + reference - kPageReferenceBase); }
VEMRAK_API int DPLDAGetImageListCount(int instance, int, int list) { return DPLGetImageListCount(instance, list); }
VEMRAK_API double DPLDAGetImageDblProperty(int, int, int list, int item, int property) { return corner(image_at(list, item), property); }
VEMRAK_API int DPLDAGetImageIntProperty(int, int, int list, int item, int) { return image_at(list, item).type; }
VEMRAK_API const char* DPLDAGetImageDataToString(int, int, int list, int item) { return deliver(image_at(list, item).bytes); }
VEMRAK_API int DPLDAReleaseImageList(int, int, int list) { return release(list > kListBase); }
VEMRAK_API const char* DPLDARenderPageToString(int, int, int reference, int options, double dpi) { return render("DARenderPageToString", dpi, reference - kPageReferenceBase, options); }

VEMRAK_API int DPLRenderAsMultipageTIFFToFile(int, double, Text range, int, Text target) { return write(target, "rendered " + narrow(range)); }
VEMRAK_API int DPLSecurityInfo(int, int item) { return item == 4 ? standIn->securityInfo : 0; }
// First page 2 and count 3 give "2-4", which DPLSaveToFile writes later on the same thread.
VEMRAK_API int DPLExtractPages(int, int first, int count) { extractedRange = std::to_string(first) + "-" + std::to_string(first + count - 1); return 1; }
VEMRAK_API int DPLSaveToFile(int, Text target) { return write(target, "extracted " + extractedRange); }
VEMRAK_API int DPLExtractFilePages(int, Text source, Text, Text target, Text range) { return std::filesystem::exists(source) && write(target, "copied " + narrow(range)); }
}
// clang-format on
