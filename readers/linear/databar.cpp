#include "readers/linear/databar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/report.h"
#include "readers/linear/check_digit.h"
#include "readers/linear/databar_variants.h"
#include "readers/linear/gs1.h"

namespace vemrak {
namespace {

// Run widths less 0x8000, so that they compare as signed numbers, which SSE2 takes the least and greatest of directly.
using Biased8 = int16_t __attribute__((vector_size(16)));

Biased8 load_biased8(const Run* runs) {
    Biased8 widths;
    std::memcpy(&widths, runs, sizeof widths);
    return widths ^ INT16_MIN;
}

Biased8 lesser(Biased8 x, Biased8 y) {
    return x < y ? x : y;
}

Biased8 greater(Biased8 x, Biased8 y) {
    return x > y ? x : y;
}

// The narrowest and widest of the runs of a row but its last, from three groups of eight that overlap. The greatest
// of each lane are complemented, which reverses their order, so that the least of one vector gives both: lanes 0 to
// 3 fold into the narrowest run, lanes 4 to 7 into the complement of the widest.
std::pair<int, int> width_range(const Run* first) {
    static_assert(kDatabarRowRuns - 1 > 16 && kDatabarRowRuns - 1 <= 24);
    const Biased8 a = load_biased8(first), b = load_biased8(first + 8), c = load_biased8(first + kDatabarRowRuns - 9);
    const Biased8 least = lesser(lesser(a, b), c), greatest = ~greater(greater(a, b), c);
    Biased8 both = lesser(__builtin_shufflevector(least, greatest, 0, 1, 2, 3, 8, 9, 10, 11),
                          __builtin_shufflevector(least, greatest, 4, 5, 6, 7, 12, 13, 14, 15));
    both = lesser(both, __builtin_shufflevector(both, both, 2, 3, 0, 1, 6, 7, 4, 5));
    both = lesser(both, __builtin_shufflevector(both, both, 1, 0, 3, 2, 5, 4, 7, 6));
    return {static_cast<Run>(both[0] ^ INT16_MIN), static_cast<Run>(~both[4] ^ INT16_MIN)};
}

// The widest run over the narrowest, rounded down, is at most kMaxWidthRatio.
bool has_plausible_widths(const Run* first) {
    constexpr int kMaxWidthRatio = 20;
    const auto [narrowest, widest] = width_range(first);
    return narrowest > 0 && widest < (kMaxWidthRatio + 1) * narrowest;
}

// Every variant announces its component alike, whether it is named "DATABAR" or by its own name.
bool announces_composite(BarcodeState& state) {
    for (int i = 0; i < found_count_on_page(state); ++i) {
        const BarcodeRecord& record = found_on_page(state, i);
        if (record.type.starts_with("DATABAR") && record.flags & kLinkage) return true;
    }
    return false;
}

}  // namespace

int _databar_read(BarcodeState& state, const Candidate& candidate) {
    if (candidate.index + kDatabarRowRuns > candidate.nRuns) return 0;
    if (!has_plausible_widths(candidate.runs + candidate.index)) return 0;

    const int options = state.settings->DatabarOptions;
    if (options & kDatabarRss14 && _databar_read_rss14(state, candidate)) return 1;
    if (options & kDatabarStacked && _databar_read_rss14_stacked(state, candidate)) return 1;
    if (options & kDatabarLimited && _databar_read_limited(state, candidate)) return 1;
    if (options & kDatabarExpanded && _databar_read_expanded(state, candidate)) return 1;
    return options & kDatabarExpandedStacked &&
           (_databar_read_expanded_stacked(state, candidate, 1) || _databar_read_expanded_stacked(state, candidate, 2));
}

void databar_forget_rows(BarcodeState& state) {
    state.databar.reset();
}

void _vk_merge_composites(BarcodeState& state) {
    if (!announces_composite(state)) return;
    for (int i = 0; i < found_count_on_page(state); ++i) {
        BarcodeRecord& record = found_on_page(state, i);
        if (record.message.empty() || record.flags != 0) continue;
        if (std::optional<std::string> text = gs1_composite_element_string(record.message)) {
            record.value = std::move(*text);
            record.flags = kLinkage;
        }
    }
}

DatabarTables& databar_tables(BarcodeState& state) {
    if (!state.databar) state.databar = std::make_unique<DatabarTables>();
    return *state.databar;
}

std::string gtin_element_string(uint64_t value) {
    std::string digits(13, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= 10) {
        *digit = static_cast<char>('0' + value % 10);
    }
    return "01" + digits + mod10_check_digit(digits);
}

void report_databar(BarcodeState& state, const Candidate& candidate, int runCount, std::string_view text,
                    std::string_view variantName, uint32_t flags) {
    const std::string_view type = state.settings->DatabarOptions & kDatabarVariantNames ? variantName : "DATABAR";
    const int end = candidate.pos + sum_runs(candidate.runs + candidate.index, runCount);
    _vk_add_1d_bar_code(state, text, type, candidate.row, candidate.row, candidate.pos, end, flags);
}

}  // namespace vemrak
