#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vemrak {

struct BarcodeSettings;

// A regular expression, compiled once and kept for as long as the setting stays the same.
struct PatternCache {
    struct Compiled;
    std::string text;
    std::shared_ptr<Compiled> compiled;  // null for a text that does not compile, which lets everything pass
};

// Whether the value, less a check character that is shown, satisfies ReadNumeric and Pattern.
bool barcode_passes_pattern_filter(const BarcodeSettings& settings, PatternCache& cache, std::string_view value,
                                   std::string_view type);

}  // namespace vemrak
