// Results files, in XML or CSV. docs/xml.md describes both forms.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/record.h"

namespace vemrak {

struct BarcodeState;

// What one scanned file contributes.
struct FileResult {
    std::optional<std::string> folder;
    std::optional<std::string> name;
    std::optional<std::string> id;  // of the job's element
    int32_t error = 0;
    std::span<const BarcodeRecord> barcodes;
};

struct ResultsFormat {
    std::string_view opening;
    std::string (*file)(const FileResult& result);
    std::string (*missingFolder)(std::string_view folder);
    std::string_view closing;
    bool appendable;  // saving adds to an existing file
};

// CSV for a path that ends in ".csv", else XML.
const ResultsFormat& results_format_of(std::string_view path);

// What stands before the last separator, or else the current folder. Nothing when that is too long or unknown.
std::optional<std::string> vemrakFolderOfPath(const BarcodeState& state, std::string_view path);

// The engine's last scan, which returned `scanResult`. A failed one has an error and no barcodes. An empty path stands
// for an image in memory.
FileResult last_result(const BarcodeState& state, std::string_view path, int scanResult);

bool vemrakSaveResults(const BarcodeState& state, int scanResult, const char* path);

}  // namespace vemrak
