/*
 * Reads a whole symbol from its start line by trying a list of variants on a working copy of the
 * candidate. Each read goes from columns through structure, matrix and error correction to
 * decoding, and a stage that fails ends it. The status left in the candidate, not the returned
 * text, tells how far the read got, since the text is also empty after a failure.
 */
#include "readers/pdf417/read_symbol.h"

#include "engine/state.h"
#include "engine/time_out.h"
#include "readers/pdf417/columns.h"
#include "readers/pdf417/data_decoder.h"
#include "readers/pdf417/error_correction.h"
#include "readers/pdf417/matrix.h"
#include "readers/pdf417/micro_sizes.h"
#include "readers/pdf417/structure.h"

namespace vemrak {
namespace {

// The order is a preference: the first variant that yields a corrected symbol ends the search, and
// a time-out drops those at the end.
constexpr Pdf417Variant kVariants[] = {
    {},
    {.measuredWidth = true},
    {.widthOffset = 1},
    {.widthOffset = -1},
    {.measuredWidth = true, .widthOffset = 1},
    {.measuredWidth = true, .widthOffset = -1},
};

bool settle_structure(const BarcodeState& state, Pdf417Candidate& pdf, const Pdf417Columns& columns) {
    VK_TRACE(state, "Work out the structure of the barcode\n");
    _pdf417_print_columns(state, columns);
    // The strictest demand goes first; a weaker one is tried only when no structure was found.
    for (const int minimumRun : {3, 2, 1}) {
        if (_pdf417_structure(state, pdf, columns, minimumRun)) return true;
    }
    return false;
}

Pdf417Layout layout_of(const Pdf417Candidate& pdf) {
    if (!pdf.micro) return Pdf417Layout::kPdf417;
    return pdf.nRows < kFewestMicroPdf417Rows ? Pdf417Layout::kCompositeA : Pdf417Layout::kMicroPdf417;
}

std::string decode(const BarcodeState& state, Pdf417Candidate& pdf, std::span<const int> codewords) {
    VK_TRACE(state, "Decode data\n");
    const std::span<const int> data = codewords.first(codewords.size() - pdf.ecCount);
    const Pdf417DataOptions options{.layout = layout_of(pdf),
                                    .channelMode = state.settings->Pdf417ChannelMode,
                                    .escapeBackslash = state.settings->Pdf417MacroEscapeBackslash != 0};
    std::string value = pdf417_decode_data(data, options);
    // With channel mode 0 the message equals the value, escapes included. Otherwise the data is
    // decoded again with only the layout set, leaving the other options at their defaults.
    pdf.message = options.channelMode == 0 ? value : pdf417_decode_data(data, {.layout = options.layout});
    if (!value.empty()) {
        VK_TRACE(state, "Free memory\n");
        VK_TRACE(state, "Barcode found is %s\n", value.c_str());
    }
    return value;
}

// One read, with the variant and the column count that `pdf` holds.
std::string _pdf417_read_barcode(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf) {
    VK_TRACE(state, "Start of _pdf417_read_barcode\n");
    // The same candidate is read several times, so the status of the last read must not survive an
    // early return.
    pdf.status = Pdf417Status::kNothing;
    const Pdf417Columns columns = _pdf417_read_columns(state, startLine, pdf);
    if (columns.empty() || !settle_structure(state, pdf, columns)) return {};
    _pdf417_print_columns(state, columns);

    VK_TRACE(state, "Create the data matrix\n");
    Pdf417Columns matrix = _pdf417_create_matrix(state, pdf, columns);
    _pdf417_print_columns(state, matrix);

    VK_TRACE(state, "Error correct\n");
    if (state.engine.Pdf417Debug) pdf417_debug_text(pdf, matrix);
    const std::vector<int> codewords = pdf417_error_correct(state, pdf, matrix);
    pdf.status = codewords.empty() ? Pdf417Status::kUncorrectable : Pdf417Status::kCorrected;
    if (codewords.empty()) return {};
    _pdf417_print_columns(state, matrix);
    return decode(state, pdf, codewords);
}

// The left row indicator knows the column count better than the start line does.
std::string read_with_indicated_columns(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf) {
    std::string value = _pdf417_read_barcode(state, startLine, pdf);
    if (pdf.columnEstimate < 0 || pdf.columnEstimate == pdf.nColumns) return value;

    // Must be worked out before `nColumns` is overwritten. With an estimate of 8, a start line
    // that gave 5 columns stopped in the data, but one that gave 7 is merely one short.
    const bool stoppedInData = !pdf.compact && pdf.nColumns < pdf.columnEstimate - 1;
    pdf.nColumns = pdf.columnEstimate;
    // The cast keeps the fraction: a column 50 wide gives about 2.94, not 2.
    pdf.moduleWidth = static_cast<double>(pdf.columnWidth) / kCodewordModules;
    value = _pdf417_read_barcode(state, startLine, pdf);
    if (!stoppedInData || pdf.status != Pdf417Status::kNothing) return value;

    // What looked like a stop pattern was a codeword, and there may be no right row indicator either.
    pdf.compact = true;
    --pdf.nColumns;
    return _pdf417_read_barcode(state, startLine, pdf);
}

}  // namespace

std::string _pdf417_read_symbol(BarcodeState& state, Pdf417Runs startLine, Pdf417Candidate& pdf) {
    VK_TRACE(state, "Call _pdf417_read_barcode\n");
    // Declared outside the loop, so a column count or compact flag settled under one variant
    // carries over to the next.
    Pdf417Candidate attempt = pdf;
    for (const Pdf417Variant& variant : kVariants) {
        attempt.variant = variant;
        std::string value = read_with_indicated_columns(state, startLine, attempt);
        // Relies on the order of the status values. On a tie the earlier attempt stays, and if
        // none does better `pdf` is left as it came.
        if (attempt.status > pdf.status) pdf = attempt;
        if (attempt.status == Pdf417Status::kCorrected) return value;
        // Tested after the attempt, so the first variant runs even when time is already up.
        if (out_of_2d_time(state)) break;
    }
    return {};
}

}  // namespace vemrak
