/*
 * Lists the corners in the order given, each turned back from the scanned bitmap to the page; '@'
 * leads the first and ',' the others.
 */
#include "readers/matrix/corner_text.h"

#include "engine/rotation.h"
#include "engine/state.h"

namespace vemrak {

std::string corner_text(const BarcodeState& state, const std::array<Point, 3>& corners) {
    if (!state.engine.Show2DCornersInResults) return {};
    std::string text;
    for (const Point corner : corners) {
        const Point onPage = _vk_unrotate_point(state.page, corner);
        text += (text.empty() ? '@' : ',') + std::to_string(onPage.x) + ',' + std::to_string(onPage.y);
    }
    return text;
}

}  // namespace vemrak
