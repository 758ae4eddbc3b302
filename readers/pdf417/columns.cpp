#include "readers/pdf417/columns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/state.h"
#include "engine/time_out.h"
#include "readers/pdf417/patterns.h"
#include "readers/pdf417/start_pattern.h"

namespace vemrak {
namespace {

// A walk ends after more rows than this without the column's edge.
constexpr int kMaxMisses = 20;

// Noise has an edge everywhere, so a walk also ends after this height without a reading.
constexpr int kMaxUnreadModules = 48;

constexpr int kRowsBetweenTimeTests = 64;

// The engine deals with a lack of memory; the trace tells what it was wanted for.
template <typename Allocation>
auto traced_on_failure(const BarcodeState& state, const char* text, Allocation allocate) try {
    return allocate();
} catch (const std::bad_alloc&) {
    VK_TRACE(state, "%s", text);
    throw;
}

// The leading edge of a bar.
struct Edge {
    int index = 0;
    int x = 0;
};

// The first edge after `from` that lies within `tolerance` of `x`.
std::optional<Edge> find_edge(Pdf417Runs line, Edge from, int x, int tolerance) {
    for (Edge edge = from; edge.x <= x + tolerance; edge.index += 2) {
        if (edge.x >= x - tolerance) return edge;
        if (edge.index + 1 >= std::ssize(line)) break;
        edge.x += line[edge.index] + line[edge.index + 1];
    }
    return std::nullopt;
}

struct ColumnWalk {
    BarcodeState& state;
    const Pdf417Candidate& pdf;
    Run* buffer;
    int c;
    Pdf417ColumnKind kind;
    Pdf417Column column;
};

Pdf417Character _pdf417_read_cluster(const ColumnWalk& walk, Pdf417Runs runs) {
    if (walk.kind != Pdf417ColumnKind::kCodewords) return _pdf417_read_row_address(walk.pdf, runs, walk.kind);

    Pdf417Variant variant = walk.pdf.variant;
    const Pdf417Character character = _pdf417_read_codeword(walk.state, walk.pdf, runs, variant);
    if (character.value >= 0 || walk.c > 0 || variant.measuredWidth) return character;
    // Everything hangs on the left row indicator, so it gets a second chance.
    variant.measuredWidth = true;
    return _pdf417_read_codeword(walk.state, walk.pdf, runs, variant);
}

// False when there is nothing to read.
bool _pdf417_add_cluster(ColumnWalk& walk, Pdf417Runs runs, int row, int x) {
    const Pdf417Character character = _pdf417_read_cluster(walk, runs);
    if (character.value < 0) return false;
    if (walk.column.cells.empty()) {
        const bool isCodeword = walk.kind == Pdf417ColumnKind::kCodewords;
        walk.column.charWidth = pdf417_width_of(runs.first(isCodeword ? kCodewordElements : kRowAddressElements));
    }
    const Pdf417Cell cell{.imageRow = row,
                          .x = x,
                          .value = character.value,
                          .cluster = character.cluster,
                          .tolerant = character.tolerant};
    traced_on_failure(walk.state, "Failed to add cluster\nProcess Column failed\n",
                      [&] { walk.column.cells.push_back(cell); });
    return true;
}

void trace_row_end(const ColumnWalk& walk, Pdf417Runs line, int index) {
    if (!walk.state.trace.stream || walk.kind != Pdf417ColumnKind::kCodewords || walk.c < walk.pdf.nColumns - 2) return;
    const int next = index + kCodewordElements;
    if (_pdf417_stop_test(walk.state, line, walk.pdf, next) == 0)
        _pdf417_stop_test(walk.state, line, walk.pdf, next + 2);
}

// Follows the column's left edge from `row` on, and reads the character behind it wherever it is found.
void follow_column(ColumnWalk& walk, int row, int step, int x) {
    BarcodeState& state = walk.state;
    const int tolerance = std::max(static_cast<int>(walk.pdf.moduleWidth + 0.5) / 4, 1);
    const int maxUnread = static_cast<int>(kMaxUnreadModules * walk.pdf.moduleWidth);
    for (int misses = 0, lastRead = row; row >= 0 && row < state.pass.lineCount; row += step) {
        if (misses > kMaxMisses || std::abs(row - lastRead) > maxUnread) return;
        if (row % kRowsBetweenTimeTests == 0 && out_of_2d_time(state)) return;
        const Pdf417Runs line(walk.buffer, _vk_extract_line_runs(state, line_of_row(state, row), walk.buffer, true));
        const auto edge = line.empty() ? std::nullopt : find_edge(line, {.index = 1, .x = line[0]}, x, tolerance);
        if (!edge) {
            ++misses;
            continue;
        }
        misses = 0;
        x = edge->x;
        if (_pdf417_add_cluster(walk, line.subspan(edge->index), row, x)) lastRead = row;
        trace_row_end(walk, line, edge->index);
    }
}

Pdf417Column _pdf417_process_column(BarcodeState& state, const Pdf417Candidate& pdf, Run* buffer, int c, int x) {
    ColumnWalk walk{.state = state, .pdf = pdf, .buffer = buffer, .c = c, .kind = _pdf417_micro_column_kind(pdf, c)};
    follow_column(walk, pdf.startRow, -1, x);
    std::ranges::reverse(walk.column.cells);
    follow_column(walk, pdf.startRow + 1, 1, x);
    VK_TRACE(state, "Process column completed OK\n");
    return std::move(walk.column);
}

// Every third left row indicator carries the column count. Returns the count with the most votes, or -1.
int estimate_columns(const Pdf417Candidate& pdf, const Pdf417Column& leftIndicators) {
    std::array<int, kMaxPdf417Columns + 1> columnVotes{};
    for (const Pdf417Cell& cell : leftIndicators.cells) {
        if (cell.cluster == 6) ++columnVotes[cell.value % 30 + (pdf.compact ? 2 : 3)];
    }
    const auto best = std::ranges::max_element(columnVotes);
    return *best > 0 ? static_cast<int>(best - columnVotes.begin()) : -1;
}

// Whether the read is worth going on with after its first column.
bool accept_first_column(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Column& column) {
    if (pdf417_groups(column).size() < 2) return false;  // no structure can come of one row
    if (pdf.micro) return true;
    pdf.columnEstimate = estimate_columns(pdf, column);
    if (pdf.columnEstimate < 0) return pdf.nColumns <= kMaxPdf417Columns;
    if (pdf.columnEstimate == pdf.nColumns) return true;
    pdf.columnWidth = column.charWidth;
    VK_TRACE(state, "Column length not estimated correctly\n");
    return false;
}

// The distance from a column to the next. `pitch` is that between the last two columns seen on the start line.
int step_after(const Pdf417Candidate& pdf, const Pdf417Column& column, int c, int pitch) {
    if ((pdf.micro || pdf.variant.measuredWidth) && column.charWidth > 0) return column.charWidth;
    if (!pdf.micro) return pitch;
    return _pdf417_micro_column_kind(pdf, c) == Pdf417ColumnKind::kCodewords ? pdf.columnWidth : pdf.rapWidth;
}

}  // namespace

Pdf417Columns _pdf417_read_columns(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf) {
    VK_TRACE(state, "Assess position of columns and read column clusters\n");
    pdf.columnEstimate = -1;
    const int nColumnLists = pdf.nColumns + (pdf.compact ? 1 : 0);
    Pdf417Columns columns;
    traced_on_failure(state, "Failed to assign memory\n", [&] { columns.reserve(nColumnLists); });
    const RunArray buffer =
        traced_on_failure(state, "Failed to allocate memory for runs\n", [&] { return _vk_new_run_array(state); });

    // A column that the start line does not show is looked for where it is expected.
    Edge lastSeen{.index = pdf.startIndex, .x = pdf.startX};
    int lastSeenColumn = 0, pitch = pdf.columnWidth;
    int x = pdf.startX + (pdf.micro ? 0 : pdf.startWidth);
    for (int c = 0; c < nColumnLists; ++c) {
        if (const auto edge = find_edge(startLine, lastSeen, x, pdf.errorMargin)) {
            if (c > 0) pitch = (edge->x - lastSeen.x) / (c - lastSeenColumn);
            lastSeen = *edge;
            lastSeenColumn = c;
            x = edge->x;
            VK_TRACE(state, "Process Column %d\n", c);
        }
        columns.push_back(_pdf417_process_column(state, pdf, buffer.get(), c, x));
        if (out_of_2d_time(state)) {
            VK_TRACE(state, "Process Column failed\n");
            return {};
        }
        if (c == 0 && !accept_first_column(state, pdf, columns[0])) return {};
        x += step_after(pdf, columns[c], c, pitch);
    }
    VK_TRACE(state, "Sort columns\n");
    return columns;
}

void _pdf417_print_columns(const BarcodeState& state, const Pdf417Columns& columns) {
    if (!state.trace.stream) return;
    for (int c = 0; c < std::ssize(columns); ++c) {
        VK_TRACE(state, "Column %d: ", c);
        for (const Pdf417Cell& cell : columns[c].cells) VK_TRACE(state, "(%d,%d) ", cell.cluster, cell.value);
        VK_TRACE(state, "\n");
    }
    VK_TRACE(state, "End of print column data\n");
}

}  // namespace vemrak
