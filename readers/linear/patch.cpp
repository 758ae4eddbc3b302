/*
 * Reads a Patch code from seven runs of a line, four bars and the three spaces between them.
 * patch_read classes each run as wide or narrow by a unit taken from the total width, looks up the
 * resulting mask in a table and reports the type's name. It returns 0 where it reports nothing.
 */
#include "readers/linear/patch.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {
namespace {

constexpr int kPatchRuns = 7;
constexpr double kWideUnits = 2.5;
// Two wide and five narrow elements make 10 units.
constexpr double kPatchUnits = 2 * kWideUnits + 5;

struct PatchType {
    int mask;  // a set bit is a wide element, and the first element is the highest bit
    const char* name;
};

constexpr PatchType kPatchTypes[] = {
    {.mask = 0b1010000, .name = "Type I"},   {.mask = 0b1000001, .name = "Type II"},
    {.mask = 0b1000100, .name = "Type III"}, {.mask = 0b0010100, .name = "Type IV"},
    {.mask = 0b0000101, .name = "Type VI"},  {.mask = 0b0010001, .name = "Type T"},
};

// -1 when a run is neither wide nor narrow.
int wide_elements(std::span<const Run> runs, int width) {
    const double unit = width / kPatchUnits;
    const double tolerance = 0.33 * unit + 1.0;
    int mask = 0;
    for (const Run run : runs) {
        // A width of 100 gives a unit of 10 and a tolerance of 4.3, so 14 is narrow and 15 wide.
        const bool wide = std::abs(run / kWideUnits - unit) <= tolerance;
        if (!wide && std::abs(run - unit) > tolerance) return -1;
        mask = mask << 1 | wide;
    }
    return mask;
}

}  // namespace

int patch_read(BarcodeState& state, const Candidate& candidate) {
    const int end = candidate.index + kPatchRuns;
    if (end > candidate.nRuns) return 0;
    const Run* runs = candidate.runs + candidate.index;
    trace_numbers(state, "Start of Patch Code: ", runs, kPatchRuns);

    const int width = sum_runs(runs, kPatchRuns);
    // Neither -1 nor a mask with a wide space equals a type.
    const auto* type = std::ranges::find(kPatchTypes, wide_elements({runs, kPatchRuns}, width), &PatchType::mask);
    if (type == std::end(kPatchTypes)) return 0;
    VK_TRACE(state, "Patch: Found %s\n", type->name);
    // A code that ends with the line's last run needs no quiet zone.
    if (end < candidate.nRuns && candidate.runs[end] < 2 * candidate.quietWidth) return 0;

    _vk_add_row_bar_code(state, type->name, "PATCH", candidate.row, candidate.pos, candidate.pos + width);
    state.pass.barEnd = end - 1;
    return end;
}

}  // namespace vemrak
