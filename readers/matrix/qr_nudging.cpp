#include "readers/matrix/qr_nudging.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "readers/matrix/qr_sampling.h"

namespace vemrak {
namespace {

constexpr int kGoodFinderScore = 63;  // of 77
constexpr int kPerfectAlignmentScore = 25;
constexpr double kFourthPointStep = 0.8;  // in modules

// The centres of the three finders and the fourth point, x and y of each: all that a search moves.
using Placement = std::array<int32_t, 8>;

// A placement that was sampled, and what the grid it gave left behind.
struct Sampled {
    Placement placement;
    QrGrid grid;
    QrModel model;
};

struct Search {
    const BarcodeSettings& settings;
    QrSymbol& symbol;
    bool degenerate = false;
    std::vector<Sampled> sampled{};  // until one decodes or is degenerate, which ends the search

    bool finished() const { return degenerate || symbol.payload; }
};

Placement placement_of(const QrSymbol& symbol) {
    const auto& [corner, right, bottom] = symbol.finders;
    return {corner.centre.x, corner.centre.y, right.centre.x,  right.centre.y,
            bottom.centre.x, bottom.centre.y, symbol.anchor.x, symbol.anchor.y};
}

bool decode_grid(QrSymbol& symbol, const QrGrid& grid, const std::optional<QrFormat>& format) {
    symbol.model = format ? format->model : QrModel::k2;
    if (format) symbol.payload = qr_read_payload(grid, *format);
    return symbol.payload.has_value();
}

// The bolder reading of the format comes only after the safer one has failed on every grid.
void decode_grids(QrSymbol& symbol, const std::vector<QrGrid>& grids, int modelSetting) {
    std::vector<std::optional<QrFormat>> safer(grids.size());
    for (size_t i = 0; i < grids.size(); ++i) {
        safer[i] = qr_read_either_format(grids[i], modelSetting);
        if (decode_grid(symbol, grids[i], safer[i])) return;
    }
    for (size_t i = 0; i < grids.size(); ++i) {
        const std::optional<QrFormat> format = qr_read_agreed_format(grids[i], modelSetting);
        if (format != safer[i] && decode_grid(symbol, grids[i], format)) return;
    }
}

// Does nothing once the search has finished.
void sample(Search& search) {
    if (search.finished()) return;
    QrSymbol& symbol = search.symbol;
    // A nudge that does not help is taken back, and each round of nudges ends with a sample where they left the
    // points, often one taken before. The same placement gives the same grids, which did not decode then either.
    const Placement placement = placement_of(symbol);
    if (const auto seen = std::ranges::find(search.sampled, placement, &Sampled::placement);
        seen != search.sampled.end()) {
        symbol.grid = seen->grid;
        symbol.model = seen->model;
        return;
    }

    std::vector<QrGrid> grids =
        symbol.hasAlignment
            ? _vk_qr_sample_grid(symbol)
            : std::vector{_vk_qr_sample_grid_no_alignment(symbol, search.settings.QRCodeFinderDiffThreshold)};
    search.degenerate = grids.empty();
    if (search.degenerate) return;
    decode_grids(symbol, grids, search.settings.QRCodeModel);
    symbol.grid = std::move(grids.back());
    if (!symbol.payload) search.sampled.push_back({placement, symbol.grid, symbol.model});
}

// Matches less mismatches, over the concentric squares around a module; all are dark but the last but one.
int squares_score(const QrGrid& grid, Point centre, int radius) {
    int score = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const bool dark = std::max(std::abs(dx), std::abs(dy)) != radius - 1;
            score += grid.at(centre.x + dx, centre.y + dy) == dark ? 1 : -1;
        }
    }
    return score;
}

// The light separators on the finder's two inner sides count double.
int _vk_qr_finder_score(const QrGrid& grid, int finder) {
    const int far = grid.size - 1 - kQrFinderInset;
    const Point centre{finder == 1 ? far : kQrFinderInset, finder == 2 ? far : kQrFinderInset};
    const auto separator = [&](int middle) { return middle + (middle == far ? -1 : 1) * (kQrFinderInset + 1); };

    int score = squares_score(grid, centre, kQrFinderInset);
    for (int i = -kQrFinderInset; i <= kQrFinderInset; ++i) {
        score += grid.at(separator(centre.x), centre.y + i) ? -2 : 2;
        score += grid.at(centre.x + i, separator(centre.y)) ? -2 : 2;
    }
    return score;
}

int _vk_qr_alignment_score(const QrGrid& grid) {
    const int centre = grid.size - kQrFinderModules;
    return squares_score(grid, {centre, centre}, 2);
}

// Keeps the first of the two moves that raises the score.
void nudge_finder_along(Search& search, int finder, int32_t& coordinate, int step, int& score) {
    const int start = coordinate;
    for (const int move : {step, -step}) {
        if (search.finished() || move == 0) return;
        coordinate = start + move;
        sample(search);
        const int movedScore = _vk_qr_finder_score(search.symbol.grid, finder);
        if (search.finished() || movedScore > score) {
            score = movedScore;
            return;
        }
    }
    coordinate = start;
}

void nudge_finders(Search& search) {
    QrSymbol& symbol = search.symbol;
    std::array<int, 3> scores{};
    for (int finder = 0; finder < 3; ++finder) scores[finder] = _vk_qr_finder_score(symbol.grid, finder);
    if (std::ranges::min(scores) >= kGoodFinderScore) return;

    for (int finder = 0; finder < 3; ++finder) {
        int& score = scores[finder];
        if (score >= kGoodFinderScore) continue;
        Point& centre = symbol.finders[finder].centre;
        nudge_finder_along(search, finder, centre.x, static_cast<int>(symbol.moduleWidth / 2), score);
        if (score == kGoodFinderScore) continue;
        nudge_finder_along(search, finder, centre.y, static_cast<int>(symbol.moduleHeight / 2), score);
    }
    sample(search);
}

// Nothing in the symbol shows where this point belongs, so only decoding can tell.
void nudge_fourth_point(Search& search) {
    QrSymbol& symbol = search.symbol;
    const Point start = symbol.anchor;
    for (const int i : {-1, 0, 1}) {
        for (const int j : {-1, 0, 1}) {
            if (i == 0 && j == 0) continue;
            symbol.anchor = {start.x + static_cast<int>(kFourthPointStep * symbol.moduleWidth * i),
                             start.y + static_cast<int>(kFourthPointStep * symbol.moduleHeight * j)};
            sample(search);
        }
    }
}

void nudge_alignment(Search& search) {
    QrSymbol& symbol = search.symbol;
    int bestScore = _vk_qr_alignment_score(symbol.grid);
    if (bestScore == kPerfectAlignmentScore) return;

    for (int32_t* coordinate : {&symbol.anchor.x, &symbol.anchor.y}) {
        const int start = *coordinate;
        int best = start;
        for (const int moved : {start + 1, start - 1}) {
            *coordinate = moved;
            sample(search);
            const int score = _vk_qr_alignment_score(symbol.grid);
            if (score > bestScore) best = moved;
            bestScore = std::max(score, bestScore);
        }
        *coordinate = best;
    }
    sample(search);
}

}  // namespace

bool _vk_qr_sample_symbol(const BarcodeSettings& settings, QrSymbol& symbol) {
    Search search{settings, symbol};
    sample(search);
    if (!search.finished()) nudge_finders(search);
    if (!search.finished()) symbol.hasAlignment ? nudge_alignment(search) : nudge_fourth_point(search);
    return !search.degenerate;
}

}  // namespace vemrak
