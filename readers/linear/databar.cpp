#include "readers/linear/databar.h"

#include <algorithm>
#include <memory>

#include "engine/report.h"
#include "readers/linear/check_digit.h"
#include "readers/linear/databar_variants.h"
#include "readers/linear/gs1.h"

namespace vemrak {
namespace {

bool has_plausible_widths(const Run* first) {
    constexpr int kMaxWidthRatio = 20;
    const auto [narrowest, widest] = std::ranges::minmax(std::span(first, kDatabarRowRuns - 1));
    return narrowest > 0 && widest / narrowest <= kMaxWidthRatio;
}

bool announces_composite(BarcodeState& state) {
    for (int i = 0; i < found_count_on_page(state); ++i) {
        const BarcodeRecord& record = found_on_page(state, i);
        if (record.type == "DATABAR" && record.flags & kLinkage) return true;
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

bool has_finder_ratio(const Run* second) {
    const int wide = second[0] + second[1];
    const int all = wide + second[2] + second[3];
    return 24 * wide >= 19 * all && 28 * wide <= 25 * all;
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
