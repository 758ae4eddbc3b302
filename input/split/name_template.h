// The names of split files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vemrak {

constexpr size_t kMaxTargetLength = 502;

// How a template is read. The letters are those of the trace.
enum class NameRule : char {
    kPlaceholders = 'A',  // it holds "%d" or "%s"
    kConversions = 'B',   // it holds other printf conversions, such as "%03d"
    kNumbered = 'C',      // it holds none: the number goes before the extension
};

struct SplitName {
    std::string path;
    NameRule rule;
};

// The name of document `number`, whose barcode reads `value`. The value is anybody's text: it loses what could lead out
// of the template's folder, and is cut to what a file name can hold. An empty value, in a template with "%s" but no
// "%d", gives way to the number. Nothing for a template that printf could not format from an integer and a text, or
// that is too long by itself.
std::optional<SplitName> format_split_name(std::string_view pattern, int number, std::string_view value);

// The name that a later document of one split takes when `path` is taken: "X_2.tif" for copy 2 of "X.tif". The
// number goes before the file name's last dot, or at its end when it has none.
std::string copy_name(std::string_view path, int copy);

}  // namespace vemrak
