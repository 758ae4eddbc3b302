#include "readers/pdf417/error_correction.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/state.h"
#include "readers/pdf417/gf929.h"

namespace vemrak {
namespace {

using Codewords = std::vector<int>;

constexpr int kPadCodeword = 900;
constexpr size_t kLongestDebugText = 9899;

// Which cells count as known, from the most demanding choice down.
struct Trust {
    int votes;
    bool tolerant;
};
constexpr Trust kTrustLevels[] = {{3, true}, {2, true}, {1, false}, {1, true}};

// The MicroPDF417 search doubts cells with so few votes; it can afford more in a small symbol.
constexpr int kDoubtfulVotes = 3, kDoubtfulVotesIfSmall = 4;
constexpr int kSmallSymbol = 30;

struct Correction {
    const Pdf417Candidate& pdf;
    std::vector<Pdf417Cell> cells;  // in reading order
    int budget = 0;                 // the number of erasures at which the quality reaches 0
    int maxErasures = 0;
    Codewords trusted;
    int erasures = 0;  // that count against the quality
};

std::vector<Pdf417Cell> in_reading_order(const Pdf417Candidate& pdf, const Pdf417Columns& matrix) {
    std::vector<Pdf417Cell> cells;
    for (int row = 0; row < pdf.nRows; ++row) {
        for (const Pdf417Column& column : matrix) cells.push_back(column.cells[row]);
    }
    return cells;
}

int count_unknown(const Codewords& codewords) {
    return static_cast<int>(std::ranges::count(codewords, kNoCodeword));
}

// An unknown codeword between two pads, or between a pad and the end of the data, is probably a pad too.
void fill_in_pads(std::span<int> data) {
    const auto ends_run = [](int codeword) { return codeword != kPadCodeword && codeword != kNoCodeword; };
    for (auto pad = data.begin(); (pad = std::find(pad, data.end(), kPadCodeword)) != data.end();) {
        auto end = std::find_if(pad, data.end(), ends_run);
        while (end != data.end() && end[-1] != kPadCodeword) --end;
        std::fill(pad, end, kPadCodeword);
        pad = end;
    }
}

void choose_trusted(Correction& correction) {
    Codewords& trusted = correction.trusted;
    trusted.resize(correction.cells.size());
    for (const Trust trust : kTrustLevels) {
        std::ranges::transform(correction.cells, trusted.begin(), [&](const Pdf417Cell& cell) {
            return cell.votes >= trust.votes && (trust.tolerant || !cell.tolerant) ? cell.value : kNoCodeword;
        });
        if (count_unknown(trusted) <= correction.maxErasures) return;
    }
    fill_in_pads(std::span(trusted).first(trusted.size() - correction.pdf.ecCount).subspan(1));
}

void trace_codewords(const BarcodeState& state, const Correction& correction) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "%d unknown clusters with max error %d\n", count_unknown(correction.trusted), correction.budget);
    VK_TRACE(state, "%d bytes of data\n", static_cast<int>(correction.trusted.size()));
    for (const int codeword : correction.trusted) VK_TRACE(state, "\\%.3d\n", codeword);
    VK_TRACE(state, "\n");
}

std::optional<Codewords> pdf417_correct_attempt(const Correction& correction, Codewords codewords) {
    if (count_unknown(codewords) > correction.maxErasures || !gf929_correct(codewords, correction.pdf.ecCount)) {
        return std::nullopt;
    }
    return codewords;
}

// A single reading right above or below an unknown cell probably lies on the rim of the same blot.
Codewords pdf417_widen_erasures(const Correction& correction) {
    const Codewords& trusted = correction.trusted;
    const size_t stride = correction.pdf.nDataColumns;
    Codewords widened = trusted;
    for (size_t i = 0; i < trusted.size(); ++i) {
        const bool above = i >= stride && trusted[i - stride] == kNoCodeword;
        const bool below = i + stride < trusted.size() && trusted[i + stride] == kNoCodeword;
        if (correction.cells[i].votes == 1 && (above || below)) widened[i] = kNoCodeword;
    }
    return widened;
}

// The column with the most unknown cells may have slipped by a few rows as a whole.
std::optional<Codewords> correct_without_worst_column(const Correction& correction) {
    Codewords codewords = correction.trusted;
    const int unknown = count_unknown(codewords);
    if (unknown == 0 || correction.pdf.nRows + unknown >= correction.budget) return std::nullopt;

    const size_t stride = correction.pdf.nDataColumns;
    std::vector<int> unknownInColumn(stride);
    for (size_t i = 0; i < codewords.size(); ++i) unknownInColumn[i % stride] += codewords[i] == kNoCodeword;
    const size_t worst = std::ranges::max_element(unknownInColumn) - unknownInColumn.begin();
    for (size_t i = worst; i < codewords.size(); i += stride) codewords[i] = kNoCodeword;
    return pdf417_correct_attempt(correction, std::move(codewords));
}

// Finds two wrong cells: each doubtful one is erased in turn, and the correction locates the other. So many attempts
// would end in a false match if they used up the check codewords, so two must always remain.
std::optional<Codewords> correct_pair_of_errors(const Correction& correction) {
    constexpr int kChecksNeeded = 1 + 2 + 2;
    if (count_unknown(correction.trusted) + kChecksNeeded > correction.pdf.ecCount) return std::nullopt;

    const int mostVotes = correction.cells.size() <= kSmallSymbol ? kDoubtfulVotesIfSmall : kDoubtfulVotes;
    for (size_t i = 0; i < correction.cells.size(); ++i) {
        if (correction.trusted[i] == kNoCodeword || correction.cells[i].votes > mostVotes) continue;
        Codewords codewords = correction.trusted;
        codewords[i] = kNoCodeword;
        if (auto corrected = pdf417_correct_attempt(correction, std::move(codewords))) return corrected;
    }
    return std::nullopt;
}

std::optional<Codewords> correct(Correction& correction) {
    const int unknown = count_unknown(correction.trusted);
    correction.erasures = unknown;
    if (auto corrected = pdf417_correct_attempt(correction, correction.trusted)) return corrected;

    Codewords widened = pdf417_widen_erasures(correction);
    correction.erasures = count_unknown(widened);
    if (correction.erasures > unknown) {
        if (auto corrected = pdf417_correct_attempt(correction, std::move(widened))) return corrected;
    }
    if (auto corrected = correct_without_worst_column(correction)) return corrected;

    correction.erasures = unknown;
    return correction.pdf.micro ? correct_pair_of_errors(correction) : std::nullopt;
}

}  // namespace

std::vector<int> pdf417_error_correct(const BarcodeState& state, Pdf417Candidate& pdf, Pdf417Columns& matrix) {
    const int count = pdf.nRows * pdf.nDataColumns;
    if (count <= pdf.ecCount || count > kMaxPdf417Codewords) return {};

    // Check codewords spent on erasures no longer detect errors, so some are kept back.
    Correction correction{.pdf = pdf, .cells = in_reading_order(pdf, matrix)};
    correction.budget = pdf.micro ? pdf.ecCount : std::max(pdf.ecCount - 2, 2);
    correction.maxErasures = correction.budget - (pdf.micro ? 2 : 1);
    choose_trusted(correction);
    trace_codewords(state, correction);

    std::optional<Codewords> corrected = correct(correction);
    if (!corrected) return {};
    for (int i = 0; i < count; ++i) matrix[i % pdf.nDataColumns].cells[i / pdf.nDataColumns].value = (*corrected)[i];
    pdf.quality = std::max(100 - correction.erasures * 100 / correction.budget, 0);
    return std::move(*corrected);
}

void pdf417_debug_text(Pdf417Candidate& pdf, const Pdf417Columns& matrix) {
    const std::vector<Pdf417Cell> cells = in_reading_order(pdf, matrix);
    pdf.unknownCount = static_cast<int>(std::ranges::count(cells, kNoCodeword, &Pdf417Cell::value));
    pdf.debugText = std::to_string(pdf.micro ? pdf.ecCount : pdf.ecLevel) + ", " + std::to_string(pdf.unknownCount);
    for (const Pdf417Cell& cell : cells) {
        char entry[32];
        std::snprintf(entry, sizeof entry, ", %.3d(%.2d)", cell.value, cell.votes);
        pdf.debugText += entry;
        if (pdf.debugText.size() > kLongestDebugText) {
            pdf.debugText += "...";
            return;
        }
    }
}

}  // namespace vemrak
