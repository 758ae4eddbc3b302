// The second PDF back-end: the Debenu Quick PDF Library, loaded at run time. Each operation has an instance of the
// library to itself, so several threads can work at once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "input/debenu/debenu_functions.h"
#include "input/pdf/pdf_source.h"
#include "platform/libraries.h"

namespace vemrak {

struct BarcodeState;

// The bits of PdfImageRasterOptions.
enum RasterOption : int16_t {
    kNoDirectAccess = 0x08,
    kPdfiumRenderer = 0x10,
    kDebenuRenderer = 0x20,
    kOnlyDirectAccess = 0x40,
    kFilesThroughPdfium = 0x80,
};

// The values of PdfLocking: what the library-wide mutex is held around.
enum PdfLockingMode : int16_t { kLockRendering = 1, kLockWholePage = 2 };

// What was seen of the last page examined; -1 for what was not looked at.
struct PdfPageInfo {
    int32_t imageCount = -1;
    int32_t textLength = -1;
    int32_t fullPageImage = 0;
};

// What the back-end reads of a session, and what it has to tell it. One thread's own.
struct DebenuSession {
    BarcodeState& state;
    std::mutex& libraryMutex;
    int16_t dpi, bitsPerPixel, locking, maxMegabytes;
    const std::string& password;

    int32_t error = 0;  // why the last step that failed did so
    PdfPageInfo pageInfo;
};

// An instance of the library. Its functions are called without the instance argument: library.PageCount().
class DebenuLibrary {
public:
    DebenuLibrary() = default;
    DebenuLibrary(const DebenuLibrary&) = delete;
    DebenuLibrary& operator=(const DebenuLibrary&) = delete;
    ~DebenuLibrary();

    // Returns 0 or an error code.
    int32_t load();

#define VEMRAK_WRAP(name, ...)                   \
    template <typename... Arguments>             \
    auto name(Arguments... arguments) const {    \
        return name##_(instance_, arguments...); \
    }
    VEMRAK_DEBENU_FUNCTIONS(VEMRAK_WRAP)
#undef VEMRAK_WRAP

private:
    using Text = debenu::Text;

    platform::Library module_ = nullptr;
    int instance_ = 0;
#define VEMRAK_DECLARE(name, Result, ...) Result (*name##_)(int instance __VA_OPT__(, ) __VA_ARGS__) = nullptr;
    VEMRAK_DEBENU_FUNCTIONS(VEMRAK_DECLARE)
#undef VEMRAK_DECLARE
};

// A document of an instance: loaded whole and selected, or opened for direct access to its file.
struct DebenuDocument {
    const DebenuLibrary& library;
    int id = 0;  // 0 when it could not be had
    bool direct = false;

    DebenuDocument(const DebenuLibrary& owner, int identifier, bool directAccess)
        : library(owner), id(identifier), direct(directAccess) {}
    DebenuDocument(const DebenuDocument&) = delete;
    DebenuDocument& operator=(const DebenuDocument&) = delete;
    ~DebenuDocument();
};

// An instance with the renderer that PdfImageRasterOptions asks for, or null.
std::unique_ptr<DebenuLibrary> debenuOpenLibrary(DebenuSession& session);

DebenuDocument debenuLoadFile(DebenuSession& session, const DebenuLibrary& library, const PdfSource& source);
DebenuDocument debenuLoadFileDirect(DebenuSession& session, const DebenuLibrary& library, const char* path);

// 0 on failure.
int debenuGetPageCount(DebenuSession& session, const PdfSource& source);

}  // namespace vemrak
