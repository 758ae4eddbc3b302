/*
 * Turns the pixel widths of one character's bars and spaces into a codeword or a row address.
 * Widths are rounded to whole modules, and the pattern is looked up if they fill the character
 * exactly. A codeword that fails this strict reading can still get a tolerant one, which tries
 * several roundings; a row address cannot. A failed reading gives a default Pdf417Character.
 */
#include "readers/pdf417/symbol_character.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/state.h"
#include "readers/pdf417/patterns.h"

namespace vemrak {
namespace {

constexpr double kMeasuredWidthTolerance = 0.2;

// What the tolerant reading adds to a width in modules before it cuts off the fraction. Ink spreads, so bars are
// taken to be thinner than they look and spaces wider.
struct Slack {
    double low, high;
};
// A space of 2.25 modules runs from 1 (1.95 cut) to 2 (2.85 cut) with kSpaceSlack, but up to 3
// (3.04 cut) with kMicroSpaceSlack. `high` must not be below `low`, or the search would never meet
// its end.
constexpr Slack kBarSlack = {-0.4, 0.3};
constexpr Slack kSpaceSlack = {-0.3, 0.6};
constexpr Slack kMicroSpaceSlack = {-0.3, 0.79};

int in_modules(int pixels, double moduleWidth) {
    return static_cast<int>(pixels / moduleWidth + 0.5);
}

// Nothing when the elements do not add up to `Modules`.
template <size_t Elements, int Modules>
std::optional<std::array<int, Elements>> round_to_modules(Pdf417Runs runs, int width, int offset) {
    const double moduleWidth = static_cast<double>(width) / Modules;
    std::array<int, Elements> modules;
    int total = 0;
    for (size_t i = 0; i < Elements; ++i) {
        // Elements with an even index are bars, so a positive offset thins bars and widens spaces
        // by the same pixels. The floor of 1 keeps a narrow run from vanishing.
        modules[i] = std::max(in_modules(runs[i] + (i % 2 == 0 ? -offset : offset), moduleWidth), 1);
        total += modules[i];
    }
    if (total != Modules) return std::nullopt;
    return modules;
}

// Tries every way of rounding the elements that lie between two module counts, and accepts only a unique codeword.
Pdf417Character _pdf417_read_codeword_tolerant(const Pdf417Candidate& pdf, Pdf417Runs runs, int width) {
    const double moduleWidth = static_cast<double>(width) / kCodewordModules;
    // At 2 pixels a module, runs of 31 to 36 pixels pass as 16 to 18 modules.
    if (std::abs(in_modules(pdf417_width_of(runs), moduleWidth) - kCodewordModules) > 1) return {};

    CodewordPattern lowest, highest;
    for (int i = 0; i < kCodewordElements; ++i) {
        const Slack slack = i % 2 == 0 ? kBarSlack : pdf.micro ? kMicroSpaceSlack : kSpaceSlack;
        lowest[i] = static_cast<int>(runs[i] / moduleWidth + slack.low);
        highest[i] = static_cast<int>(runs[i] / moduleWidth + slack.high);
    }

    Pdf417Character match;
    for (CodewordPattern modules = lowest;;) {
        const int cluster = pdf417_cluster_of(modules);
        // Neither the total nor the cluster is checked beforehand; a negative lookup is what
        // rejects a combination.
        if (const int value = pdf417_codeword_from_pattern(cluster, modules); value >= 0) {
            if (match.value >= 0) return {};
            match = {.value = value, .cluster = cluster, .tolerant = true};
        }
        int i = 0;
        // Counts like an odometer: elements at their highest go back to their lowest, and the next
        // one steps up. Once all have wrapped, every combination was tried.
        for (; i < kCodewordElements && modules[i] == highest[i]; ++i) modules[i] = lowest[i];
        if (i == kCodewordElements) return match;
        ++modules[i];
    }
}

}  // namespace

Pdf417Character _pdf417_read_codeword(const BarcodeState& state, const Pdf417Candidate& pdf, Pdf417Runs runs,
                                      Pdf417Variant variant) {
    if (runs.size() < kCodewordElements) return {};
    // The span runs on to the end of the line, and the width must cover this character alone.
    runs = runs.first(kCodewordElements);
    VK_TRACE(state, "Normal cluster = %d %d %d %d %d %d %d %d\n", runs[0], runs[1], runs[2], runs[3], runs[4], runs[5],
             runs[6], runs[7]);

    const int ownWidth = pdf417_width_of(runs);
    int width = pdf.columnWidth;
    // For a column of 100 pixels, a measured width of 81 to 119 replaces it.
    if (variant.measuredWidth && std::abs(width - ownWidth) < kMeasuredWidthTolerance * width) width = ownWidth;

    if (const auto modules = round_to_modules<kCodewordElements, kCodewordModules>(runs, width, variant.widthOffset)) {
        if (const int cluster = pdf417_cluster_of(*modules); cluster % 3 == 0) {
            const int value = pdf417_codeword_from_pattern(cluster, *modules);
            VK_TRACE(state, "Value %d, K %d, charWidth = %d\n", value, cluster, width);
            return {.value = value, .cluster = cluster};
        }
    }
    // The tolerant reading ignores the offset, so other offsets would only repeat its search.
    return variant.widthOffset == 0 ? _pdf417_read_codeword_tolerant(pdf, runs, width) : Pdf417Character{};
}

Pdf417Character _pdf417_read_row_address(const Pdf417Candidate& pdf, Pdf417Runs runs, Pdf417ColumnKind kind) {
    if (runs.size() < kRowAddressElements) return {};
    const auto modules =
        round_to_modules<kRowAddressElements, kRowAddressModules>(runs, pdf.rapWidth, pdf.variant.widthOffset);
    if (!modules) return {};
    return {.value = kind == Pdf417ColumnKind::kCentreRowAddresses ? micropdf417_centre_rap_from_pattern(*modules)
                                                                   : micropdf417_rap_from_pattern(*modules)};
}

Pdf417ColumnKind _pdf417_micro_column_kind(const Pdf417Candidate& pdf, int column) {
    if (!pdf.micro) return Pdf417ColumnKind::kCodewords;
    // With six columns, 0 and 5 are outer, 2 is the centre, and 1, 3 and 4 hold codewords.
    if (column == 0 || column == pdf.nColumns - 1) return Pdf417ColumnKind::kOuterRowAddresses;
    // Symbols of three and four data columns have the last two behind a centre column.
    if (pdf.nColumns > 4 && column == pdf.nColumns - 4) return Pdf417ColumnKind::kCentreRowAddresses;
    return Pdf417ColumnKind::kCodewords;
}

}  // namespace vemrak
