#include <algorithm>
#include <optional>
#include <tuple>

#include "engine/page_scan.h"
#include "engine/result_store.h"
#include "engine/state.h"

namespace vemrak {
namespace {

bool is_ordinary_character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-' ||
           c == '/';
}

// How many characters of a type are as convincing as one more hit.
int characters_per_hit(std::string_view type) {
    if (type == "CODE39") return 8;
    if (type == "CODE128" || type == "GS1-128") return 6;
    return type == "SHORTCODE128" ? 20 : 999;
}

// A long, ordinary value is unlikely to be an accident; a very short one without a check character may well be.
int weight_of(const BarcodeSettings& settings, const BarcodeRecord& record) {
    if (!settings.WeightLongerBarcodes || !std::ranges::all_of(record.value, is_ordinary_character)) return 0;
    const auto length = static_cast<int>(record.value.size());
    if (length == 0 || record.type.starts_with("CODE25") || record.type == "CODABAR") return -4 / std::max(length, 1);
    return length / (characters_per_hit(record.type) * ((record.flags & kDoubtful) ? 2 : 1));
}

bool has_enough_hits(const BarcodeSettings& settings, const EngineSettings& engine, const BarcodeRecord& record) {
    const int64_t hits = int64_t{record.hits} + weight_of(settings, record);
    const bool hitsAreLines = record.quality < 0;
    if (hitsAreLines && engine.MaxHitHeightRatio && hits * engine.MaxHitHeightRatio < record.height) return false;
    const bool isShortCode25 =
        record.type.starts_with("CODE25") && std::ssize(record.value) < settings.Code25MinOccurrenceLength;
    return hits >= settings.MinOccurrence && !(isShortCode25 && hits < settings.PrefOccurrence);
}

// A block that is meant for another page must not let through what this page's own block has refused.
const BarcodeSettings& first_block_for_page(const BarcodeState& state) {
    const auto block = std::ranges::find_if(state.blocks, [&](const auto& each) { return block_applies(state, each); });
    return block == state.blocks.end() ? *state.settings : *block;
}

bool is_eligible(BarcodeState& state, const BarcodeRecord& record) {
    const BarcodeSettings& settings = first_block_for_page(state);
    if (record.hits <= 0 || record.type == "SHORTCODE128" || record.type == "PATCH") return false;
    if (settings.ReadCode25ni && record.type.starts_with("CODE25")) return false;
    if ((record.flags & kDoubtful) && !record.readOnOtherLines) return false;
    return !has_unknown_character(record) && has_enough_hits(settings, state.engine, record) &&
           barcode_passes_pattern_filter(settings, state.results->pattern, record.value, record.type);
}

// Anything that was decoded comes before anything that was only seen.
auto rank_of(const BarcodeRecord& record) {
    return std::tuple(!(record.flags & kUnread), record.hits, record.value.size());
}

}  // namespace

void _vk_choose_best_candidate(BarcodeState& state) {
    std::vector<BarcodeRecord>& records = state.results->records;
    std::optional<size_t> best;
    for (size_t i = 0; i < records.size(); ++i) {
        if ((!best || rank_of(records[i]) > rank_of(records[*best])) && is_eligible(state, records[i])) best = i;
    }
    if (!best) return;
    state.results->found.push_back(*best);
    records[*best].found = true;
}

}  // namespace vemrak
