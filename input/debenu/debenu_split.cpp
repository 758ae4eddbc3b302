/*
 * Writes a range of pages to a new file in one of three ways: rendering to TIFF, extracting inside
 * the loaded document, or copying pages from file to file. debenuSplitPDFLongPath takes the format
 * from the target's name and either writes straight to the target or, when the path is too long,
 * to a temporary file whose content is then copied. A failure ends as VEMRAK_ERROR_DEBENU_SPLIT,
 * which replaces any code that an earlier step left.
 */
#include "input/debenu/debenu_split.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/helpers.h"
#include "platform/paths.h"
#include "platform/utf16.h"

namespace vemrak {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxTargetLength = 259;
constexpr int kEncryptionItem = 4;
constexpr int kExtractInLibrary = 5;  // a document that answers so cannot be copied from file to file

// The kind goes by the name that was asked for; the path may be that of a temporary file.
struct Target {
    std::u16string path;
    bool tiff = false;
};

bool ends_with(std::string_view name, std::string_view ending) {
    // The sizes are compared first, because the unsigned subtraction would wrap around for a
    // shorter name.
    return name.size() >= ending.size() && vemrakStricmp(name.substr(name.size() - ending.size()), ending) == 0;
}

bool debenuSplitPDF(DebenuSession& session, const PdfSource& source, const Target& target, PageRange pages) {
    const std::unique_ptr<DebenuLibrary> library = debenuOpenLibrary(session);
    if (!library) return false;
    const DebenuDocument document = debenuLoadFile(session, *library, source);
    if (document.id == 0) return false;

    // The range counts from 0 and includes both ends, while the library counts from 1: first 2 and
    // last 4 become "3-5", or three pages from page 3.
    const std::u16string range =
        platform::utf8_to_utf16(std::to_string(pages.first + 1) + '-' + std::to_string(pages.last + 1));
    const debenu::Text path = target.path.c_str();
    if (target.tiff) return library->RenderAsMultipageTIFFToFile(session.dpi, range.c_str(), /*options*/ 0, path);
    // Bytes in memory have no path that ExtractFilePages could read, so they too are extracted
    // inside the library.
    if (!source.path || library->SecurityInfo(kEncryptionItem) == kExtractInLibrary) {
        return library->ExtractPages(pages.first + 1, pages.last - pages.first + 1) && library->SaveToFile(path);
    }
    return library->ExtractFilePages(platform::utf8_to_utf16(source.path).c_str(), u"", path, range.c_str());
}

// Not a copy of the file, which would also hand on that only its owner may read a temporary file.
bool copy_content(const fs::path& from, const fs::path& to) {
    std::ofstream copy(to, std::ios::binary);
    copy << std::ifstream(from, std::ios::binary).rdbuf();
    // Closed before the test, so that a failure to write the last buffered bytes counts. A draft
    // that is empty or cannot be opened also fails, since << sets the fail bit when it inserts
    // nothing.
    copy.close();
    return copy.good();
}

bool split_through_temporary_file(DebenuSession& session, const PdfSource& source, const char* target, bool tiff,
                                  PageRange pages) {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    const fs::path temporary = error ? fs::path() : platform::create_unique_file(folder, "spl");
    if (temporary.empty()) return false;
    const Target draft = {platform::utf8_to_utf16(platform::utf8_text(temporary)), tiff};
    // The library instance is gone when debenuSplitPDF returns, so the copy starts after the
    // document is closed.
    const bool written = debenuSplitPDF(session, source, draft, pages) &&
                         copy_content(temporary, platform::native_path(target, /*utf8*/ true));
    // Runs after a failure too, so no draft stays behind; whether the removal works does not
    // affect the result.
    fs::remove(temporary, error);
    return written;
}

}  // namespace

bool debenuSplitPDFLongPath(DebenuSession& session, const PdfSource& source, const char* target, PageRange pages) {
    const bool tiff = ends_with(target, ".tif") || ends_with(target, ".tiff");
    // This counts UTF-8 bytes, which are never fewer than the UTF-16 units. A name with accents
    // may take the detour early, but not too late.
    const bool written = std::string_view(target).size() <= kMaxTargetLength
                             ? debenuSplitPDF(session, source, {platform::utf8_to_utf16(target), tiff}, pages)
                             : split_through_temporary_file(session, source, target, tiff, pages);
    if (!written) session.error = VEMRAK_ERROR_DEBENU_SPLIT;
    return written;
}

}  // namespace vemrak
