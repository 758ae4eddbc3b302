#include "engine/pattern_filter.h"

#include <boost/cregex.hpp>

#include "engine/settings.h"

namespace vemrak {

struct PatternCache::Compiled {
    boost::regex_tA expression{};
    bool valid = false;

    ~Compiled() {
        if (valid) boost::regfreeA(&expression);
    }
};

namespace {

bool shows_check_character(const BarcodeSettings& settings, std::string_view type) {
    if (!settings.ShowCheckDigit) return false;
    if (type.starts_with("CODE39")) return settings.Code39Checksum;
    if (type.starts_with("CODE25")) return settings.Code25Checksum;
    return type.starts_with("EAN") || type.starts_with("UPC");
}

void compile(PatternCache& cache, const std::string& pattern) {
    constexpr int kFlags = boost::REG_EXTENDED | boost::REG_ICASE | boost::REG_NOSUB;
    auto compiled = std::make_shared<PatternCache::Compiled>();
    compiled->valid = boost::regcompA(&compiled->expression, pattern.c_str(), kFlags) == 0;
    cache = {.text = pattern, .compiled = compiled->valid ? compiled : nullptr};
}

bool pattern_match(PatternCache& cache, const std::string& pattern, std::string_view value) {
    if (pattern.empty() || value.empty()) return true;
    if (pattern != cache.text) compile(cache, pattern);
    return !cache.compiled ||
           boost::regexecA(&cache.compiled->expression, std::string(value).c_str(), 0, nullptr, 0) == 0;
}

}  // namespace

bool barcode_passes_pattern_filter(const BarcodeSettings& settings, PatternCache& cache, std::string_view value,
                                   std::string_view type) {
    if (!value.empty() && shows_check_character(settings, type)) value.remove_suffix(1);
    if (settings.ReadNumeric && value.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return pattern_match(cache, settings.Pattern, value);
}

}  // namespace vemrak
