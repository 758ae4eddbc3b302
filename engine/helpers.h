#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

namespace vemrak {

// Compare like strcmp and strncmp, folding only A to Z, whatever the locale.
int vemrakStricmp(std::string_view a, std::string_view b);
int vemrakStrnicmp(std::string_view a, std::string_view b, size_t count);

inline bool _vk_within_tolerance(float a, float b, float tolerance) {
    return tolerance >= std::fabs(a - b);
}

// Shows a message of at most 511 characters, if there is a person to see it.
[[gnu::format(__printf__, 1, 2)]] void _vk_warning_box(const char* format, ...);

}  // namespace vemrak
