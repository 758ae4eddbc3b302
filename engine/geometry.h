#pragma once

#include <cstdint>

namespace vemrak {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace vemrak
