#include "input/split/splitter.h"

#include <new>
#include <tuple>
#include <utility>

#include "engine/progress.h"
#include "engine/results.h"
#include "input/split/name_template.h"
#include "input/split/page_export.h"
#include "input/split/split_plan.h"

namespace vemrak {
namespace {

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

int write_document(BarcodeState& state, const SplitDocument& document, int number, const SplitFunc& splitFunc) {
    const std::optional<SplitName> name = tifStrReplace(state, number, document.value);
    if (!name) return export_failure(state, VEMRAK_ERROR_EXPORT_TARGET, "Error, bad name template\n");
    return tifExportPages(state, {state.source.fileName.c_str(), name->path.c_str(), document.pages}, splitFunc);
}

int32_t write_documents(BarcodeState& state, const SplitFunc& splitFunc) noexcept try {
    int32_t firstError = 0;
    int number = 0;
    for (const SplitDocument& document : plan_split(state, scan_results(state))) {
        if (state.progress->abortRequested) {
            VK_TRACE(state, "Abort scan\n");
            break;
        }
        if (write_document(state, document, ++number, splitFunc) < 0 && firstError == 0) firstError = state.lastError;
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
