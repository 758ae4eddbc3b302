/*
 * Carries out the split plan: each document gets a name from the template, a copy number if this
 * run has used that name, and an export of its pages. A failed document does not stop the later
 * ones, but an abort request or a failed allocation does. `lastError` carries the cause of a
 * failure from one export to the loop, which keeps the first, and the entry point then puts the
 * scan's own values back.
 */
#include "input/split/splitter.h"

#include <new>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/progress.h"
#include "engine/results.h"
#include "input/split/name_template.h"
#include "input/split/page_export.h"
#include "input/split/split_plan.h"
#include "platform/files.h"

namespace vemrak {
namespace {

bool utf8_paths(const BarcodeState& state) {
    return state.engine.FilePathEncoding != 0;
}

std::optional<SplitName> tifStrReplace(const BarcodeState& state, int number, std::string_view value) {
    VK_TRACE(state, "tifStrReplace: start\n");
    std::optional<SplitName> name = format_split_name(state.engine.TifSplitPath, number, value);
    if (name) VK_TRACE(state, "tifStrReplace: return %c\n", static_cast<char>(name->rule));
    return name;
}

// vemrakTIFExportPages compares source and target itself. A callback is not relied on for that, so
// the check runs here before it is called.
int tifExportPages(BarcodeState& state, const ExportRequest& request, const SplitFunc& splitFunc) {
    if (!splitFunc) {
        VK_TRACE(state, "Calling vemrakTIFExportPages\n");
        return vemrakTIFExportPages(state, request);
    }
    VK_TRACE(state, "Calling splitFunc\n");
    return check_target(state, request) < 0 ? -1 : splitFunc(state, request);
}

// What one run has written, by name and by file: some systems take "a.tif" and "A.tif" for one file, and a link may
// give a file a second name.
struct WrittenFiles {
    std::set<std::string> names;
    std::set<platform::FileIdentity> files;
};

// The name is looked up first, which also catches a failed export that left no file to identify.
// Files from earlier runs are in neither set and do not count as taken.
bool is_written(const BarcodeState& state, const WrittenFiles& written, const std::string& path) {
    if (written.names.contains(path)) return true;
    const std::optional<platform::FileIdentity> file = platform::file_identity(path.c_str(), utf8_paths(state));
    return file && written.files.contains(*file);
}

// A run replaces no file that it has written: a later document whose name is taken gets a copy number.
std::string unwritten_name(const BarcodeState& state, const WrittenFiles& written, const std::string& path) {
    std::string name = path;
    // Each copy name is built from the original path, so a third "X.tif" becomes "X_3.tif" and not
    // "X_2_3.tif".
    for (int copy = 2; is_written(state, written, name); ++copy) name = copy_name(path, copy);
    if (name != path) VK_TRACE(state, "tifStrReplace: %s is taken, so %s\n", path.c_str(), name.c_str());
    return name;
}

// Also a name whose export failed: whatever it wrote stays.
void remember(const BarcodeState& state, WrittenFiles& written, const std::string& path) {
    written.names.insert(path);
    if (const auto file = platform::file_identity(path.c_str(), utf8_paths(state))) written.files.insert(*file);
}

int write_document(BarcodeState& state, const SplitDocument& document, int number, const SplitFunc& splitFunc,
                   WrittenFiles& written) {
    const std::optional<SplitName> name = tifStrReplace(state, number, document.value);
    if (!name) return export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "Error, bad name template\n");
    const std::string target = unwritten_name(state, written, name->path);
    const int result =
        tifExportPages(state, {state.source.fileName.c_str(), target.c_str(), document.pages}, splitFunc);
    // Follows the export because a new file has no identity until it has been created.
    remember(state, written, target);
    return result;
}

int32_t write_documents(BarcodeState& state, const SplitFunc& splitFunc) noexcept try {
    int32_t firstError = 0;
    int number = 0;
    WrittenFiles written;
    for (const SplitDocument& document : plan_split(state, scan_results(state))) {
        if (state.progress->abortRequested) {
            VK_TRACE(state, "Abort scan\n");
            break;
        }
        // Cleared so that an error of the scan or of an earlier document is not taken for the
        // cause of this one.
        state.lastError = 0;
        // The number goes up before the export and whatever its outcome: if document 2 fails, the
        // next is still number 3.
        const int result = write_document(state, document, ++number, splitFunc, written);
        if (result < 0 && firstError == 0) {
            // The Debenu library may fail to write a file without saying why.
            firstError = state.lastError > 0 ? state.lastError : VEMRAK_ERROR_EXPORT_TARGET;
        }
    }
    return firstError;
} catch (const std::bad_alloc&) {
    // Replaces any error kept so far. Files already written stay.
    return VEMRAK_ERROR_OUT_OF_MEMORY;
}

}  // namespace

int32_t vemrakCreateSplitFiles(BarcodeState& state, const SplitFunc& splitFunc) noexcept {
    VK_TRACE(state, "vemrakCreateSplitFiles: start\n");
    flush_trace(state.trace);
    if (state.progress->abortRequested || !state.engine.SplitAllowed || !is_splitting(state)) return 0;
    // Copies, not references: write_documents overwrites `lastError` for each document it starts.
    const std::pair ofTheScan(state.lastError, state.lastWarning);
    const int32_t error = write_documents(state, splitFunc);
    std::tie(state.lastError, state.lastWarning) = ofTheScan;
    return error;
}

}  // namespace vemrak
