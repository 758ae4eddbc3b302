#include "engine/dispatcher.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/candidate.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "readers/linear/codabar.h"
#include "readers/linear/code128.h"
#include "readers/linear/code25.h"
#include "readers/linear/code39.h"
#include "readers/linear/code93.h"
#include "readers/linear/databar.h"
#include "readers/linear/patch.h"
#include "readers/linear/upcean.h"
#include "readers/pdf417/pdf417.h"

namespace vemrak {
namespace {

constexpr uint32_t kEverySymbology = 0xFFFF;
constexpr uint32_t kAnyLengthSymbologies =
    kPdf417Bit | kCode25Bit | kCodabarBit | kCode39Bit | kCode128Bit | kCode93Bit | kMicroPdf417Bit;
constexpr uint32_t kStackedSymbologies = kPdf417Bit | kMicroPdf417Bit;
constexpr uint32_t kAlways = 0;

struct ReaderEntry {
    Reader read;
    int16_t BarcodeSettings::*enabledBy;
    uint32_t symbology;  // the bit that the mask must have, or kAlways
    int code;            // the line's result; any but 0 makes the pass read the next lines without skipping
    int16_t BarcodeSettings::*disabledBy = nullptr;
};

// The first reader that takes a candidate is the last to see it.
constexpr ReaderEntry kReaders[] = {
    {.read = code39_read, .enabledBy = &BarcodeSettings::ReadCode39, .symbology = kCode39Bit, .code = 1},

    {.read = upcean_reader<UpcEanKind::kEan13>,
     .enabledBy = &BarcodeSettings::ReadEAN13,
     .symbology = kEan13Bit,
     .code = 2},
    {.read = upcean_reader<UpcEanKind::kEan8>,
     .enabledBy = &BarcodeSettings::ReadEAN8,
     .symbology = kEan8Bit,
     .code = 3},
    {.read = upcean_reader<UpcEanKind::kUpcA>,
     .enabledBy = &BarcodeSettings::ReadUPCA,
     .symbology = kEan13Bit,
     .code = 4,
     .disabledBy = &BarcodeSettings::ReadEAN13},
    {.read = upcean_reader<UpcEanKind::kUpcE>,
     .enabledBy = &BarcodeSettings::ReadUPCE,
     .symbology = kUpcEBit,
     .code = 5},

    {.read = code128_read, .enabledBy = &BarcodeSettings::ReadCode128, .symbology = kCode128Bit, .code = 6},
    {.read = shortcode128_read,
     .enabledBy = &BarcodeSettings::ReadShortCode128,
     .symbology = kShortCode128Bit,
     .code = 6},

    {.read = code25_read_interleaved, .enabledBy = &BarcodeSettings::ReadCode25, .symbology = kCode25Bit, .code = 7},
    {.read = code25_read_datalogic,
     .enabledBy = &BarcodeSettings::ReadCode25ni,
     .symbology = kDatalogic25Bit,
     .code = 7},
    {.read = code25_read_matrix, .enabledBy = &BarcodeSettings::ReadCode25ni, .symbology = kMatrix25Bit, .code = 7},
    {.read = code25_read_iata, .enabledBy = &BarcodeSettings::ReadCode25ni, .symbology = kCode25Bit, .code = 7},
    {.read = code25_read_industrial,
     .enabledBy = &BarcodeSettings::ReadCode25ni,
     .symbology = kIndustrial25Bit,
     .code = 7},
    {.read = patch_read, .enabledBy = &BarcodeSettings::ReadPatchCodes, .symbology = kAlways, .code = 8},
    {.read = codabar_read, .enabledBy = &BarcodeSettings::ReadCodabar, .symbology = kCodabarBit, .code = 0},

    {.read = pdf417_scan_row, .enabledBy = &BarcodeSettings::ReadPDF417, .symbology = kPdf417Bit, .code = 10},
    {.read = micropdf417_scan_row,
     .enabledBy = &BarcodeSettings::ReadMicroPDF417,
     .symbology = kMicroPdf417Bit,
     .code = 10},

    {.read = code93_read, .enabledBy = &BarcodeSettings::ReadCode93, .symbology = kCode93Bit, .code = 11},
};

static_assert(std::size(kReaders) <= 32, "a line keeps its enabled readers in the bits of a word");

// Bit i stands for kReaders[i]. The settings stay as they are while a line is read, so they are looked up once a line
// and not at each of its thousands of candidates.
uint32_t enabled_readers(const BarcodeSettings& settings) {
    uint32_t enabled = 0;
    for (size_t i = 0; i < std::size(kReaders); ++i) {
        const ReaderEntry& reader = kReaders[i];
        if ((settings.*reader.enabledBy) && !(reader.disabledBy && settings.*reader.disabledBy)) enabled |= 1U << i;
    }
    return enabled;
}

bool only_barcode_found(const BarcodeState& state) {
    return !state.settings->MultipleRead && found_count(state) > 0;
}

// Counts the runs from the candidate's first bar to what looks like the end of the symbol.
int count_symbol_runs(const Candidate& candidate) {
    constexpr int kSettledRuns = 20;  // by now the narrowest and the widest element have been seen
    const Run* runs = candidate.runs + candidate.index;
    const int available = candidate.nRuns - candidate.index;
    const int limit = std::max(7 * runs[0], candidate.quietWidth);
    int widest = runs[0], narrowest = runs[0], count = 1;
    // Until the scale has settled, only a run wider than the limit ends the symbol.
    for (const int settled = std::min(available, kSettledRuns + 1); count < settled; ++count) {
        const int run = runs[count];
        if (run > limit) return count;
        widest = std::max(widest, run);
        narrowest = std::min(narrowest, run);
    }
    for (; count < available; ++count) {
        const int run = runs[count];
        if (run > limit) break;
        const bool isOutOfScale = (run > 2 * widest) | (3 * run + 3 <= narrowest);
        if (isOutOfScale & (count & 1)) break;  // without branches: this is the hottest loop
        widest = std::max(widest, run);
        narrowest = std::min(narrowest, run);
    }
    return count;
}

// The symbologies that can have a symbol of so many runs.
uint32_t symbologies_for(int symbolRuns, int quietWidth) {
    if (quietWidth == 1) return kEverySymbology;  // without quiet zones the count means nothing
    uint32_t mask = kAnyLengthSymbologies;
    if (symbolRuns > 16) {
        if (symbolRuns % 6 == 5) mask |= kMatrix25Bit;
        if (symbolRuns % 6 == 1) mask |= kDatalogic25Bit;
        if (symbolRuns % 10 == 1) mask |= kIndustrial25Bit;
    }
    if (symbolRuns == 13 || symbolRuns == 19) mask |= kShortCode128Bit;
    // A supplement of 2 or 5 digits may stand so close that it is counted in.
    const auto isRetail = [=](int runs) {
        return symbolRuns == runs || symbolRuns == runs + 14 || symbolRuns == runs + 32;
    };
    if (isRetail(59)) mask |= kEan13Bit;
    if (isRetail(43)) mask |= kEan8Bit;
    if (isRetail(33) || symbolRuns == 31) mask |= kUpcEBit;
    return mask;
}

struct LineOutcome {
    uint32_t enabledReaders = 0;
    int code = 0;
    int lastReturn = 0;
    // The enabled readers that the last symbology mask admitted: most candidates of a line have the same mask.
    uint32_t admittedMask = 0, admittedReaders = 0;
};

uint32_t admitted_readers(LineOutcome& outcome, uint32_t mask) {
    if (mask == outcome.admittedMask && outcome.admittedReaders != 0) return outcome.admittedReaders;
    uint32_t admitted = 0;
    for (uint32_t left = outcome.enabledReaders; left != 0; left &= left - 1) {
        const int index = std::countr_zero(left);
        if ((mask & kReaders[index].symbology) == kReaders[index].symbology) admitted |= 1U << index;
    }
    outcome.admittedMask = mask;
    outcome.admittedReaders = admitted;
    return admitted;
}

void offer_to_readers(BarcodeState& state, const Candidate& candidate, LineOutcome& outcome) {
    Pass& pass = state.pass;
    uint32_t mask = pass.runningRetest ? pass.retestMask : symbologies_for(candidate.symbolRuns, pass.quietWidth);
    if (state.page.timeOut2D) mask &= ~kStackedSymbologies;
    pass.barEnd = -1;
    pass.retestMask = 0;
    for (uint32_t left = admitted_readers(outcome, mask); left != 0; left &= left - 1) {
        const ReaderEntry& reader = kReaders[std::countr_zero(left)];
        outcome.lastReturn = reader.read(state, candidate);
        if (outcome.lastReturn == 0) continue;
        outcome.code = reader.code;
        break;
    }
    if (outcome.code)
        VK_TRACE(state, "Row = %d, Retval = %d, BarEnd = %d\n", candidate.row, outcome.code, outcome.lastReturn);
}

// A wide bar before a narrow space counts too: the edge of a label, or a black frame.
bool follows_quiet_zone(const Candidate& candidate, int lastReturn) {
    const int space = candidate.index - 1;
    if (space == 0) return true;
    return (candidate.runs[space] >= candidate.quietWidth || candidate.runs[space - 1] >= candidate.quietWidth) &&
           space >= lastReturn;
}

// DataBar has no quiet zone of its own, and leaves its candidates to the other readers as well.
void offer_to_databar(BarcodeState& state, const Candidate& candidate, LineOutcome& outcome) {
    constexpr int kDatabarCode = 11;
    const bool mayStart = candidate.index == 1 || candidate.runs[candidate.index - 1] > candidate.quietWidth ||
                          !(state.settings->DatabarOptions & kDatabarNeedsQuietZone);
    if (mayStart && _databar_read(state, candidate)) outcome.code = kDatabarCode;
}

int read_linear_symbols(BarcodeState& state, Candidate candidate) {
    Pass& pass = state.pass;
    const Run* runs = candidate.runs;
    LineOutcome outcome{.enabledReaders = enabled_readers(*state.settings)};
    int resumeAfter = -1;
    for (int space = 0, position = 0; space < candidate.nRuns; position += runs[space] + runs[space + 1], space += 2) {
        if (space <= resumeAfter) continue;
        candidate.index = space + 1;
        candidate.pos = position + runs[space];
        if (state.settings->ReadDatabar) offer_to_databar(state, candidate, outcome);

        const bool quiet = follows_quiet_zone(candidate, outcome.lastReturn);
        if (!quiet && pass.retestMask == 0) continue;
        pass.runningRetest = !quiet;
        candidate.symbolRuns = count_symbol_runs(candidate);
        offer_to_readers(state, candidate, outcome);
        resumeAfter = pass.barEnd;
        if (only_barcode_found(state)) break;
    }
    return outcome.code;
}

}  // namespace

void trace_runs(const BarcodeState& state, const Run* runs, int count) {
    if (!state.trace.stream) return;
    for (int i = 0; i < count; ++i) VK_TRACE(state, "%d ", runs[i]);
    VK_TRACE(state, "\n");
}

int _vk_process_runs(BarcodeState& state, int row, const Run* runs, int count) {
    if (_vk_check_timeout(state)) return 0;
    VK_TRACE(state, "RUNS %d = ", row);
    trace_runs(state, runs, count);

    if (!state.page.timeOut2D) read_matrix_symbols(state, row, runs, count);
    if (only_barcode_found(state)) return 1;

    const int nRuns = count % 2 == 1 ? count - 1 : state.settings->ReadShortCode128 ? count - 2 : count;
    return read_linear_symbols(state, {.row = row, .runs = runs, .nRuns = nRuns, .quietWidth = state.pass.quietWidth});
}

}  // namespace vemrak
