/*
 * Finds and loads PDFium when the first document is opened, and opens, closes and counts the pages
 * of documents. One shared Pdfium object holds the function table, the mutex, the result of
 * loading and the number of open documents. pdfiumOpenDoc raises that number and initialises
 * PDFium when it leaves 0; release_library lowers it and shuts PDFium down when it returns to 0.
 * pdfiumStartup has to run before the first open, because the places to search are built from the
 * folder it records.
 */
#include "input/pdf/pdfium_library.h"

#include <atomic>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/state.h"
#include "platform/folders.h"
#include "platform/libraries.h"
#include "platform/paths.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

// `ready` and `error` together tell the state: neither set means not tried yet, and once one of
// them is set it stays. Apart from startFolder and `error`, the fields are used only under
// `mutex`.
struct Pdfium {
    std::string startFolder;  // UTF-8; written once, at start-up
    std::recursive_mutex mutex;
    pdfium::Functions functions;
    bool ready = false;
    int openDocuments = 0;
    int missingFunction = 0;  // written before `error`
    // Atomic because pdfium_load_error reads it without taking the mutex.
    std::atomic<int32_t> error = 0;
};

// Built on first use, so pdfiumStartup can call this while the library is still being loaded,
// whatever the order in which other static objects are built.
Pdfium& shared_pdfium() {
    static Pdfium pdfium;
    return pdfium;
}

// In the order in which they are tried. A bare file name goes through the system's search path.
std::vector<std::string> library_places(const std::string& setting, const std::string& startFolder) {
    std::vector<std::string> places;
    // Without a start folder the entry is left out, since a separator in front of the name would
    // make it a path from the root.
    const auto add_in_start_folder = [&](const std::string& relative) {
        if (!startFolder.empty()) places.push_back(startFolder + platform::kPathSeparator + relative);
    };
    if (!setting.empty()) {
        const std::filesystem::path path = platform::native_path(setting.c_str(), /*utf8*/ true);
        // With the start folder "/srv", "/opt/x.so" is tried as it stands, "x.so" as "/srv/x.so"
        // and then by its bare name, and "lib/x.so" only as "/srv/lib/x.so". Adding "lib/x.so"
        // itself would make the result depend on the current folder.
        if (!path.has_root_path()) add_in_start_folder(setting);
        if (path.has_root_path() || !path.has_parent_path()) places.push_back(setting);
    }
    for (const char* name : platform::kPdfiumFileNames) {
        add_in_start_folder(name);
        add_in_start_folder(std::string("Dll") + platform::kPathSeparator + name);
        places.emplace_back(name);
    }
    return places;
}

// Returns the number of the last function that is missing, or 0.
int resolve_functions(platform::Library library, pdfium::Functions& functions) {
    int missing = 0;
// `#name` is the exported name to look up; the `...` swallows the result and arguments, which
// decltype takes from the member instead. A miss does not end the search, so a later one
// overwrites its number.
#define VEMRAK_RESOLVE(number, name, ...)                                                                 \
    functions.name = reinterpret_cast<decltype(functions.name)>(platform::find_function(library, #name)); \
    if (!functions.name) missing = number;
    VEMRAK_PDFIUM_FUNCTIONS(VEMRAK_RESOLVE)
#undef VEMRAK_RESOLVE
    return missing;
}

// Under the lock. The library stays loaded until the process ends.
bool pdfiumInit(const BarcodeState& state, Pdfium& pdfium) {
    // The first attempt settles the matter: a PdfiumPath that is changed afterwards has no effect.
    if (pdfium.ready || pdfium.error != 0) return pdfium.ready;
    for (const std::string& place : library_places(state.engine.PdfiumPath, pdfium.startFolder)) {
        const platform::Library library = platform::load_library(place.c_str());
        if (!library) continue;
        // The first library that loads decides. If it lacks a function, the remaining places are
        // not tried.
        pdfium.missingFunction = resolve_functions(library, pdfium.functions);
        pdfium.ready = pdfium.missingFunction == 0;
        if (!pdfium.ready) pdfium.error = VEMRAK_ERROR_PDFIUM_INCOMPLETE;
        return pdfium.ready;
    }
    pdfium.error = VEMRAK_ERROR_PDFIUM_MISSING;
    return false;
}

// Under the lock.
void release_library(const Trace& trace, Pdfium& pdfium) {
    if (trace.stream) write_trace(trace, "pdfiumCleanup\n");
    // The function table stays filled, so the next open only has to initialise PDFium again.
    if (--pdfium.openDocuments == 0) pdfium.functions.FPDF_DestroyLibrary();
}

// PDFium takes UTF-8 paths on every system.
std::string pdfium_path(const BarcodeState& state, const char* path) {
    return platform::utf8_text(platform::native_path(path, state.engine.FilePathEncoding != 0));
}

pdfium::Document* load_from_memory(const PdfiumLock& lock, std::span<const uint8_t> bytes, const char* password) {
    // PDFium takes the size as an int, which a larger value would not fit. PDFium goes on reading
    // from `bytes` while the document is open, so the buffer must outlive it.
    if (bytes.size() > std::numeric_limits<int>::max()) return nullptr;
    return lock->FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), password);
}

}  // namespace

void pdfiumStartup() {
    shared_pdfium().startFolder = platform::current_folder(/*utf8*/ true);
}

int32_t pdfium_load_error() {
    return shared_pdfium().error;
}

PdfiumLock::PdfiumLock() : guard_(shared_pdfium().mutex) {}

const pdfium::Functions* PdfiumLock::operator->() const {
    return &shared_pdfium().functions;
}

PdfDocument pdfiumOpenDoc(BarcodeState& state, const PdfSource& source) {
    VK_TRACE(state, "pdfiumOpenDoc\n");
    VK_TRACE(state, "pdfiumInit\n");
    // A null path becomes "" here, so the choice of source below tests source.path and not this
    // string.
    const std::string path = source.path ? pdfium_path(state, source.path) : "";
    Pdfium& pdfium = shared_pdfium();
    const PdfiumLock lock;
    if (!pdfiumInit(state, pdfium)) {
        state.lastError = pdfium.error;
        VK_TRACE(state, "pdfiumInit failed with error %d (function %d)\n", state.lastError, pdfium.missingFunction);
        return nullptr;
    }
    const pdfium::LibraryConfig config;
    // Counted before the document is loaded, so a failed load has to be counted back.
    if (pdfium.openDocuments++ == 0) lock->FPDF_InitLibraryWithConfig(&config);

    const char* password = state.engine.PdfPassword.c_str();
    // A path wins over bytes. Bytes with a non-null address but no length are still loaded as a
    // document; only a null address makes a new one.
    pdfium::Document* document = source.path           ? lock->FPDF_LoadDocument(path.c_str(), password)
                                 : source.bytes.data() ? load_from_memory(lock, source.bytes, password)
                                                       : lock->FPDF_CreateNewDocument();
    if (!document) {
        VK_TRACE(state, "Failed to load or create document\n");
        state.lastError = VEMRAK_ERROR_PDF_DOCUMENT;
        // A unique_ptr does not call its deleter for null, so pdfiumCloseDoc will not run for this
        // attempt and the count is lowered here.
        release_library(state.trace, pdfium);
    }
    return PdfDocument(document, {state.trace});
}

void pdfiumCloseDoc(const Trace& trace, pdfium::Document* document) {
    // Held across both steps, so that no other thread can open or close a document between them.
    // The document must be closed before PDFium may be shut down.
    const PdfiumLock lock;
    lock->FPDF_CloseDocument(document);
    release_library(trace, shared_pdfium());
}

int pdfiumPageCount(BarcodeState& state, const PdfSource& source) {
    PdfDocument document = pdfiumOpenDoc(state, source);
    if (!document) {
        VK_TRACE(state, "pdfiumOpenDoc failed\n");
        return -1;
    }
    const int count = PdfiumLock()->FPDF_GetPageCount(document.get());
    document.reset();
    VK_TRACE(state, "Page count = %d\n", count);
    return count;
}

}  // namespace vemrak
