#include "readers/pdf417/candidate_list.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/runs.h"
#include "engine/state.h"

namespace vemrak {
namespace {

constexpr int kRepeatDistance = 10;  // pixels

// A symbol that could not be corrected is tried again after so many scan lines.
constexpr int64_t kRetryLines = 10;

// Whether `p` lies beside the segment from `a` to `b`, and at most `maxDistance` away.
bool _pdf417_point_on_candidate(Point a, Point b, Point p, int maxDistance) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double along = (p.x - a.x) * dx + (p.y - a.y) * dy;
    const double across = (p.x - a.x) * dy - (p.y - a.y) * dx;
    return lengthSquared > 0 && along >= 0 && along <= lengthSquared &&
           std::fabs(across) <= maxDistance * std::sqrt(lengthSquared);
}

// Backward readings count their positions from the other side, so they cannot be compared with forward ones.
bool starts_on(const Pdf417Candidate& pdf, Point start, const Pdf417Candidate& entry) {
    return entry.direction == pdf.direction &&
           _pdf417_point_on_candidate(entry.topPoint, entry.bottomPoint, start, 2 * entry.columnWidth);
}

bool is_like_reading(const BarcodeState& state, const Pdf417Candidate& pdf, const Pdf417Candidate& entry) {
    if (entry.micro != pdf.micro || entry.compact != pdf.compact) return false;
    if (entry.threshold != pdf.threshold || entry.skewSlope != pdf.skewSlope) return false;
    return entry.status != Pdf417Status::kUncorrectable ||
           std::abs(entry.startRow - pdf.startRow) <= kRetryLines * state.settings->LineJump;
}

}  // namespace

Pdf417Candidate* _pdf417_find_candidate(const BarcodeState& state, Pdf417Memory& memory, const Pdf417Candidate& pdf) {
    const Point start{pdf.startX, _vk_skew_row_at(state, pdf.startX, pdf.startRow)};
    Pdf417Candidate* failed = nullptr;
    for (auto entry = memory.candidates.rbegin(); entry != memory.candidates.rend(); ++entry) {
        if (!starts_on(pdf, start, *entry)) continue;
        if (entry->barIndex >= 0) return &*entry;
        if (!failed && is_like_reading(state, pdf, *entry)) failed = &*entry;
    }
    return failed;
}

bool _pdf417_repeats_last_start(Pdf417Memory& memory, const Pdf417Candidate& pdf) {
    const auto& last = memory.lastStart;
    if (last && std::hypot(pdf.startX - last->x, pdf.startRow - last->y) < kRepeatDistance) return true;
    memory.lastStart = Point{pdf.startX, pdf.startRow};
    return false;
}

}  // namespace vemrak
