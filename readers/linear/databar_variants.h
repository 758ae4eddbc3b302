// The readers of the DataBar variants, and the steps that they share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/candidate.h"
#include "engine/record.h"
#include "engine/state.h"
#include "engine/trace.h"
#include "readers/linear/databar_characters.h"
#include "readers/linear/databar_tables.h"
#include "readers/linear/trace_numbers.h"

namespace vemrak {

// A guard bar, two characters around a finder, and one more guard element: the shortest row of any variant.
constexpr int kDatabarRowRuns = 23;

// Each returns whether it reported a symbol. The line has at least kDatabarRowRuns runs from the candidate's first bar.
bool _databar_read_rss14(BarcodeState& state, const Candidate& candidate);
bool _databar_read_rss14_stacked(BarcodeState& state, const Candidate& candidate);
bool _databar_read_limited(BarcodeState& state, const Candidate& candidate);
bool _databar_read_expanded(BarcodeState& state, const Candidate& candidate);

// The check character of Expanded announces the length of the symbol as well as its checksum. Nothing when it
// announces more characters than the finder sequences provide for.
std::optional<int> databar_expanded_character_count(int checkValue);

// A row's left guard is a space and a bar, or a bar and a space. `guardRuns`, 1 or 2, counts it from its bar.
bool _databar_read_expanded_stacked(BarcodeState& state, const Candidate& candidate, int guardRuns);

// The element widths, in modules, of the character of DataBar or DataBar Limited that is read from `first`.
template <size_t N>
bool read_elements(const BarcodeState& state, const CharacterKind& kind, const Run* first, ReadDirection direction,
                   Elements<N>& elements) {
    const auto widths = take_widths<N>(first, direction);
    trace_numbers(state, "_databar_char_decode_rss14: input elements = ", widths.data(), N);
    Elements<N - 2> distances;
    similar_edge_distances(widths, kind.modules, distances);
    trace_numbers(state, "_databar_char_decode_rss14: E values = ", distances.data(), N - 2);
    if (!_databar_elements(kind, distances, elements)) return false;
    trace_numbers(state, "_databar_char_decode_rss14: Output from _databar_elements = ", elements.data(), N);
    return true;
}

DatabarTables& databar_tables(BarcodeState& state);

// The quick test for a finder: of its last four elements, which begin at `second`, two take 10 to 12 modules and the
// other two are narrow. Inline, as every candidate that passes the width test takes it several times.
inline bool has_finder_ratio(const Run* second) {
    const int wide = second[0] + second[1];
    const int all = wide + second[2] + second[3];
    return 24 * wide >= 19 * all && 28 * wide <= 25 * all;
}

struct Gtin {
    std::string text;      // as an element string
    bool linkage = false;  // a 2-D composite component belongs to the symbol
};

constexpr uint32_t linkage_flag(bool linkage) {
    return linkage ? uint32_t{kLinkage} : 0;
}

// AI 01 with the GTIN whose first 13 digits are `value`.
std::string gtin_element_string(uint64_t value);

// Reports a symbol of `runCount` runs; `variantName` is its type if DatabarOptions asks for that.
void report_databar(BarcodeState& state, const Candidate& candidate, int runCount, std::string_view text,
                    std::string_view variantName, uint32_t flags);

}  // namespace vemrak
