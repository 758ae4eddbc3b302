/*
 * Turns the outcome of a scan into XML or CSV text and writes it to a results file. last_result
 * gathers error, barcodes and file name from the engine's state into a FileResult, and the
 * ResultsFormat chosen by the path's extension turns that into text. vemrakSaveResults joins the
 * two, writing opening, result and closing in that order. A FileResult only views the engine's
 * barcode list, so it has to be used before the state scans again.
 */
#include "api/results_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "api/streams.h"
#include "api/xml_text.h"
#include "engine/results.h"
#include "engine/state.h"
#include "input/file_kind.h"
#include "input/files.h"
#include "platform/folders.h"

namespace vemrak {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr size_t kMaxFolderLength = 259;

using Number = std::pair<std::string_view, int32_t>;

// The numeric fields of a barcode with their tags, in the order of both forms.
std::array<Number, 7> numbers_of(const BarcodeRecord& barcode) {
    // The CSV form writes these numbers without their tags, so their order must match the column
    // names in kCsvFormat. Pages count from 0 in the record and from 1 in the file.
    return {{{"Hits", barcode.hits},
             {"Page", barcode.page + 1},
             {"Direction", barcode.direction},
             {"TopLeftX", barcode.rect.left},
             {"TopLeftY", barcode.rect.top},
             {"BottomRightX", barcode.rect.right},
             {"BottomRightY", barcode.rect.bottom}}};
}

std::string vemrakWriteXmlResult(const FileResult& result) {
    std::string xml = "\t\t<Result>\n";
    // Folder, FileName and ID are left out when they are absent, whereas Count and Error are
    // written even when they are 0.
    if (result.folder) append_element(xml, 3, "Folder", *result.folder);
    if (result.name) append_element(xml, 3, "FileName", *result.name);
    append_element(xml, 3, "Count", std::to_string(result.barcodes.size()));
    append_element(xml, 3, "Error", std::to_string(result.error));
    if (result.id) append_element(xml, 3, "ID", *result.id);
    for (const BarcodeRecord& barcode : result.barcodes) {
        xml += "\t\t\t<Barcode>\n";
        append_element(xml, 4, "Value", barcode.value);
        append_element(xml, 4, "Type", barcode.type);
        for (const auto& [tag, number] : numbers_of(barcode)) append_element(xml, 4, tag, std::to_string(number));
        xml += "\t\t\t</Barcode>\n";
    }
    return xml + "\t\t</Result>\n";
}

std::string xml_missing_folder(std::string_view folder) {
    std::string xml = "\t\t<Result>\n";
    append_element(xml, 3, "Folder", folder);
    append_element(xml, 3, "Error", std::to_string(kGeneralFailure));
    return xml + "\t\t</Result>\n";
}

// RFC 4180: a quote inside the text is doubled.
std::string csv_text(const std::optional<std::string>& text) {
    // Absent text gives a field with nothing in it, while empty text gives a pair of quotes. The
    // text a"b becomes "a""b".
    if (!text) return {};
    std::string field = "\"";
    for (const char character : *text) field.append(character == '"' ? 2 : 1, character);
    return field + '"';
}

// From the comma before the value on.
std::string csv_barcode_fields(const BarcodeRecord& barcode) {
    std::string fields = ',' + csv_text(barcode.value) + ',' + csv_text(barcode.type);
    for (const Number& number : numbers_of(barcode)) fields += ',' + std::to_string(number.second);
    return fields;
}

std::string vemrakWriteCsvResults(const FileResult& result) {
    // Nine commas stand for the empty Value, Type and seven numbers. With the six fields before
    // them they fill the 15 columns of the heading; a new column needs another comma here.
    constexpr std::string_view kNoBarcodeFields = ",,,,,,,,,";
    const size_t count = result.barcodes.size();
    std::string rows;
    // A file without barcodes still gets one row, with Count 0 and Index 1, so that its error
    // isn't lost.
    for (size_t index = 0; index < std::max<size_t>(count, 1); ++index) {
        rows += csv_text(result.folder) + ',' + csv_text(result.name) + ',' + std::to_string(count) + ',';
        rows += std::to_string(index + 1) + ',' + std::to_string(result.error) + ',' + csv_text(result.id);
        rows += index < count ? csv_barcode_fields(result.barcodes[index]) : std::string(kNoBarcodeFields);
        rows += '\n';
    }
    return rows;
}

// Text added after the closing would fall outside the document, so saving in this form starts the
// file anew.
constexpr ResultsFormat kXmlFormat = {
    .opening = kXmlOpening,
    .file = vemrakWriteXmlResult,
    .missingFolder = xml_missing_folder,
    .closing = kXmlClosing,
    .appendable = false,
};

// The closing is empty, so rows can be added to an existing file at any time. A missing folder
// leaves no row.
constexpr ResultsFormat kCsvFormat = {
    .opening =
        "Folder,File Name,Count,Index,Error,ID,Value,Type,Hits,Page,Direction,"
        "TopLeftX,TopLeftY,BottomRightX,BottomRightY\n",
    .file = vemrakWriteCsvResults,
    .missingFolder = [](std::string_view) { return std::string(); },
    .closing = "",
    .appendable = true,
};

}  // namespace

const ResultsFormat& results_format_of(std::string_view path) {
    return has_extension(path, ".csv") ? kCsvFormat : kXmlFormat;
}

std::optional<std::string> vemrakFolderOfPath(const BarcodeState& state, std::string_view path) {
    const size_t separator = path.find_last_of(kSeparators);
    const bool bareName = separator == std::string_view::npos;
    std::string folder =
        bareName ? platform::current_folder(paths_are_utf8(state)) : std::string(path.substr(0, separator));
    // An empty folder is refused only for a bare name, where it means that the current folder is
    // unknown. "/a.tif" gives an empty folder, and "scans/a.tif" gives "scans".
    if ((bareName && folder.empty()) || folder.size() > kMaxFolderLength) return std::nullopt;
    return folder;
}

FileResult last_result(const BarcodeState& state, std::string_view path, int scanResult) {
    FileResult result = {.error = vemrakGetLastError(state)};
    if (scanResult >= 0) result.barcodes = scan_results(state);
    // A failure without an error code of its own takes the scan's return value, so that a failed
    // scan doesn't show Error 0: a result of -1 with no error becomes -1.
    if (scanResult < 0 && result.error == 0) result.error = scanResult;
    // Beside what a damaged document gave, the error says that it is damaged.
    if (result.error == 0 && vemrakGetLastWarning(state) == VEMRAK_WARNING_DAMAGED_DOCUMENT) {
        result.error = VEMRAK_WARNING_DAMAGED_DOCUMENT;
    }
    if (!path.empty()) {
        result.folder = vemrakFolderOfPath(state, path);
        // For a bare name find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is
        // the name.
        result.name = path.substr(path.find_last_of(kSeparators) + 1);
    }
    return result;
}

bool vemrakSaveResults(const BarcodeState& state, int scanResult, const char* path) {
    const ResultsFormat& format = results_format_of(path);
    // This has to be asked before the file is opened, because both modes create a file that isn't
    // there. An existing CSV file already has its heading, so the opening is skipped below.
    const bool appending = format.appendable && platform::file_exists(path, paths_are_utf8(state));
    platform::File file = vemrakFopen(state, path, appending ? "at" : "wt");
    if (!file) return false;
    if (!appending) write_text(file.get(), format.opening);
    write_text(file.get(), format.file(last_result(state, state.source.fileName, scanResult)));
    write_text(file.get(), format.closing);
    // The success reported is that of close_written_file, which takes over the file.
    return close_written_file(std::move(file));
}

}  // namespace vemrak
