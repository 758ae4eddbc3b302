/*
 * Loads the Debenu library at run time, prepares an instance of it and opens PDF documents in that
 * instance. debenuOpenLibrary comes first: it binds the functions, creates the instance and picks
 * the renderer, and the two loaders then work on what it returns. Failures show as a null pointer,
 * an id of 0 or a page count of 0, with the reason in session.error; success does not clear that
 * field, so it means something only after a failure. A document keeps a reference to its library
 * and must be destroyed before it.
 */
#include "input/debenu/debenu_library.h"

#include <limits>

#include "engine/state.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "vemrak/barcode.h"

namespace vemrak {
namespace {

enum Renderer : int { kBuiltIn = 1, kSeparateDebenu = 3, kSeparatePdfium = 4 };

constexpr int kWrongPassword = 404;
constexpr size_t kMaxPasswordLength = 260;

// Null when there is none.
platform::Library load_from_beside_this_library() {
    const std::string path = platform::module_folder() + platform::kDebenuFileName;
    // An empty folder would leave the bare file name, and the test would then look in the current
    // directory.
    const bool exists = !platform::module_folder().empty() && platform::file_exists(path.c_str(), /*utf8*/ true);
    return exists ? platform::load_library(path.c_str()) : nullptr;
}

// The type comes from the variable passed in, and the cast checks nothing, so the declared
// signature has to match the exported function.
template <typename Function>
bool resolve(platform::Library module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(platform::find_function(module, name));
    return function != nullptr;
}

// Returns 0 or an error code.
int32_t select_renderer(const DebenuLibrary& library, int options) {
    // This choice stands when neither option bit is set. With both bits set (0x30) both files must
    // be accepted, and the Debenu renderer wins because it is selected last.
    library.SelectRenderer(kBuiltIn);
    if (options & kPdfiumRenderer) {
        if (library.SetPDFiumFileName(u"QPLPDFium64.DLL") != 1) return VEMRAK_ERROR_DEBENU_PDFIUM_RENDERER;
        library.SelectRenderer(kSeparatePdfium);
    }
    if (options & kDebenuRenderer) {
        if (library.SetDPLRFileName(u"DebenuPDFRenderer64DLL.DLL") != 1) return VEMRAK_ERROR_DEBENU_OWN_RENDERER;
        library.SelectRenderer(kSeparateDebenu);
    }
    return 0;
}

std::u16string wide_password(const DebenuSession& session) {
    // The limit counts UTF-16 units, so the cut comes after the conversion.
    return platform::utf8_to_utf16(session.password).substr(0, kMaxPasswordLength);
}

bool debenuLoadFromString(const DebenuLibrary& library, std::span<const uint8_t> bytes, debenu::Text password) {
    // The library takes lengths as int; a larger size would be mangled by the cast below.
    if (bytes.size() > std::numeric_limits<int>::max()) return false;
    const int length = static_cast<int>(bytes.size());
    char* const buffer = library.CreateBuffer(length);
    if (!buffer) return false;
    const bool loaded = library.AddToBuffer(buffer, reinterpret_cast<const char*>(bytes.data()), length) &&
                        library.LoadFromString(buffer, password);
    // Released whether or not loading worked, since nothing else keeps the pointer.
    library.ReleaseBuffer(buffer);
    return loaded;
}

bool debenuLoadFromFile(const DebenuLibrary& library, const char* path, debenu::Text password) {
    return library.LoadFromFile(platform::utf8_to_utf16(path).c_str(), password);
}

void record_load_failure(DebenuSession& session, const DebenuLibrary& library) {
    const bool wrongPassword = library.LastErrorCode() == kWrongPassword;
    session.error = wrongPassword ? VEMRAK_ERROR_DEBENU_PASSWORD : VEMRAK_ERROR_DEBENU_DOCUMENT;
}

int debenuGetPageCountDirect(DebenuSession& session, const char* path) {
    const std::unique_ptr<DebenuLibrary> library = debenuOpenLibrary(session);
    if (!library) return 0;
    // Declared after the library, so it is closed while the instance still exists. The count is
    // fetched before either is destroyed.
    const DebenuDocument file = debenuLoadFileDirect(session, *library, path);
    return file.id != 0 ? library->DAGetPageCount(file.id) : 0;
}

}  // namespace

int32_t DebenuLibrary::load() {
    module_ = load_from_beside_this_library();
    // Second choice: the bare name leaves the search to the system.
    if (!module_) module_ = platform::load_library(platform::kDebenuFileName);
    int (*create)() = nullptr;
    bool complete = module_ && resolve(module_, "DPLCreateLibrary", create);
// After the first missing name the && skips the remaining lookups. One missing function fails the
// whole load, so an instance exists only when every pointer is set.
#define VEMRAK_RESOLVE(name, ...) complete = complete && resolve(module_, "DPL" #name, name##_);
    VEMRAK_DEBENU_FUNCTIONS(VEMRAK_RESOLVE)
#undef VEMRAK_RESOLVE
    if (!complete) return VEMRAK_ERROR_DEBENU_MISSING;
    instance_ = create();
    return instance_ != 0 ? 0 : VEMRAK_ERROR_DEBENU_INSTANCE;
}

DebenuLibrary::~DebenuLibrary() {
    // The instance goes first, because ReleaseLibrary is code inside the module that is freed
    // next. A load that failed halfway has no instance but may still have a module to free.
    if (instance_ != 0) ReleaseLibrary();
    if (module_) platform::free_library(module_);
}

DebenuDocument::~DebenuDocument() {
    if (id != 0) direct ? library.DACloseFile(id) : library.RemoveDocument(id);
}

std::unique_ptr<DebenuLibrary> debenuOpenLibrary(DebenuSession& session) {
    auto library = std::make_unique<DebenuLibrary>();
    int32_t error = library->load();
    if (error == 0) error = select_renderer(*library, session.state.engine.PdfImageRasterOptions);
    if (error == 0) return library;
    session.error = error;
    return nullptr;
}

DebenuDocument debenuLoadFile(DebenuSession& session, const DebenuLibrary& library, const PdfSource& source) {
    const std::u16string password = wide_password(session);
    const bool loaded = source.path ? debenuLoadFromFile(library, source.path, password.c_str())
                                    : debenuLoadFromString(library, source.bytes, password.c_str());
    if (!loaded) record_load_failure(session, library);
    // The braces build the object directly in the caller's variable. It cannot be copied, so its
    // destructor gives the id back just once.
    return {library, loaded ? library.SelectedDocument() : 0, /*direct*/ false};
}

DebenuDocument debenuLoadFileDirect(DebenuSession& session, const DebenuLibrary& library, const char* path) {
    const int file = library.DAOpenFileReadOnly(platform::utf8_to_utf16(path).c_str(), wide_password(session).c_str());
    if (file == 0) record_load_failure(session, library);
    return {library, file, /*direct*/ true};
}

int debenuGetPageCount(DebenuSession& session, const PdfSource& source) {
    if (source.path && (session.state.engine.PdfImageRasterOptions & kOnlyDirectAccess)) {
        // The direct attempt has an instance of its own, already gone when this returns. A count
        // of 0 is no final answer: the document is then loaded whole.
        if (const int count = debenuGetPageCountDirect(session, source.path); count > 0) return count;
    }
    const std::unique_ptr<DebenuLibrary> library = debenuOpenLibrary(session);
    if (!library) return 0;
    const DebenuDocument document = debenuLoadFile(session, *library, source);
    return document.id != 0 ? library->PageCount() : 0;
}

}  // namespace vemrak
