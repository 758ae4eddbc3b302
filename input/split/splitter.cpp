#include "input/split/splitter.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/progress.h"
#include "engine/results.h"
#include "input/split/name_template.h"
#include "input/split/page_export.h"
#include "input/split/split_plan.h"
#include "platform/paths.h"

namespace vemrak {
namespace {

namespace fs = std::filesystem;

std::optional<SplitName> tifStrReplace(const BarcodeState& state, int number, std::string_view value) {
    VK_TRACE(state, "tifStrReplace: start\n");
    std::optional<SplitName> name = format_split_name(state.engine.TifSplitPath, number, value);
    if (name) VK_TRACE(state, "tifStrReplace: return %c\n", static_cast<char>(name->rule));
    return name;
}

int tifExportPages(BarcodeState& state, const ExportRequest& request, const SplitFunc& splitFunc) {
    if (!splitFunc) {
        VK_TRACE(state, "Calling vemrakTIFExportPages\n");
        return vemrakTIFExportPages(state, request);
    }
    VK_TRACE(state, "Calling splitFunc\n");
    return check_target(state, request) < 0 ? -1 : splitFunc(state, request);
}

// The names that one run has used, under a key that folds the letters A to Z: some systems take "a.tif" and "A.tif"
// for one file, others for two.
using UsedNames = std::unordered_multimap<std::string, std::string>;

std::string name_key(const std::string& path) {
    std::string key = fs::path(path).lexically_normal().generic_string();
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 'a' - 'A' : c; });
    return key;
}

bool is_used(const BarcodeState& state, const UsedNames& used, const std::string& path) {
    const bool utf8 = state.engine.FilePathEncoding != 0;
    const auto same_file = [&](const auto& entry) {
        std::error_code error;
        return entry.second == path || fs::equivalent(platform::native_path(entry.second.c_str(), utf8),
                                                      platform::native_path(path.c_str(), utf8), error);
    };
    const auto [begin, end] = used.equal_range(name_key(path));
    return std::any_of(begin, end, same_file);
}

// A run writes no file twice: a later document whose name is taken gets a copy number.
std::string unused_name(const BarcodeState& state, UsedNames& used, const std::string& path) {
    std::string name = path;
    for (int copy = 2; is_used(state, used, name); ++copy) name = copy_name(path, copy);
    if (name != path) VK_TRACE(state, "tifStrReplace: %s is taken, so %s\n", path.c_str(), name.c_str());
    used.emplace(name_key(name), name);
    return name;
}

int write_document(BarcodeState& state, const SplitDocument& document, int number, const SplitFunc& splitFunc,
                   UsedNames& used) {
    const std::optional<SplitName> name = tifStrReplace(state, number, document.value);
    if (!name) return export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "Error, bad name template\n");
    const std::string target = unused_name(state, used, name->path);
    return tifExportPages(state, {state.source.fileName.c_str(), target.c_str(), document.pages}, splitFunc);
}

int32_t write_documents(BarcodeState& state, const SplitFunc& splitFunc) noexcept try {
    int32_t firstError = 0;
    int number = 0;
    UsedNames used;
    for (const SplitDocument& document : plan_split(state, scan_results(state))) {
        if (state.progress->abortRequested) {
            VK_TRACE(state, "Abort scan\n");
            break;
        }
        state.lastError = 0;
        const int result = write_document(state, document, ++number, splitFunc, used);
        // The Debenu library may fail to write a file without saying why.
        if (result < 0 && firstError == 0)
            firstError = state.lastError > 0 ? state.lastError : VEMRAK_ERROR_EXPORT_TARGET;
    }
    return firstError;
} catch (const std::bad_alloc&) {
    return VEMRAK_ERROR_OUT_OF_MEMORY;
}

}  // namespace

int32_t vemrakCreateSplitFiles(BarcodeState& state, const SplitFunc& splitFunc) noexcept {
    VK_TRACE(state, "vemrakCreateSplitFiles: start\n");
    flush_trace(state.trace);
    if (state.progress->abortRequested || !state.engine.SplitAllowed || !is_splitting(state)) return 0;
    const std::pair ofTheScan(state.lastError, state.lastWarning);
    const int32_t error = write_documents(state, splitFunc);
    std::tie(state.lastError, state.lastWarning) = ofTheScan;
    return error;
}

}  // namespace vemrak
