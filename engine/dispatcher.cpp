#include "engine/dispatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "engine/candidate.h"
#include "engine/line_scan.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "readers/linear/codabar.h"
#include "readers/linear/code128.h"
#include "readers/linear/code128_start.h"
#include "readers/linear/code25.h"
#include "readers/linear/code39.h"
#include "readers/linear/code93.h"
#include "readers/linear/databar.h"
#include "readers/linear/patch.h"
#include "readers/linear/upcean.h"
#include "readers/pdf417/pdf417.h"
#include "readers/pdf417/start_pattern.h"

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
    int minSymbolRuns = 0;  // a candidate of fewer runs is turned down by the reader at once, with no trace
};

// The first reader that takes a candidate is the last to see it.
constexpr ReaderEntry kReaders[] = {
    {.read = code39_read,
     .enabledBy = &BarcodeSettings::ReadCode39,
     .symbology = kCode39Bit,
     .code = 1,
     .minSymbolRuns = kCode39MinSymbolRuns},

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
    {.read = codabar_read,
     .enabledBy = &BarcodeSettings::ReadCodabar,
     .symbology = kCodabarBit,
     .code = 0,
     .minSymbolRuns = kCodabarMinSymbolRuns},

    {.read = pdf417_scan_row, .enabledBy = &BarcodeSettings::ReadPDF417, .symbology = kPdf417Bit, .code = 10},
    {.read = micropdf417_scan_row,
     .enabledBy = &BarcodeSettings::ReadMicroPDF417,
     .symbology = kMicroPdf417Bit,
     .code = 10},

    {.read = code93_read, .enabledBy = &BarcodeSettings::ReadCode93, .symbology = kCode93Bit, .code = 11},
};

static_assert(std::size(kReaders) <= 32, "a line keeps its enabled readers in the bits of a word");

// The read functions of kReaders apart, so that a call finds its function at a scaled index.
constexpr auto kReadFunctions = [] {
    std::array<Reader, std::size(kReaders)> functions{};
    for (size_t i = 0; i < functions.size(); ++i) functions[i] = kReaders[i].read;
    return functions;
}();

bool is_enabled(const BarcodeSettings& settings, const ReaderEntry& reader) {
    return (settings.*reader.enabledBy) && !(reader.disabledBy && settings.*reader.disabledBy);
}

// Bit i stands for kReaders[i]. The fold over the table's indexes lets each entry's settings be read at a fixed place.
template <size_t... kIndexes>
uint32_t enabled_readers(const BarcodeSettings& settings, std::index_sequence<kIndexes...>) {
    return ((is_enabled(settings, kReaders[kIndexes]) ? 1U << kIndexes : 0U) | ...);
}

bool only_barcode_found(const BarcodeState& state) {
    return !state.settings->MultipleRead && found_count(state) > 0;
}

// The symbologies that can have a symbol of so many runs.
constexpr uint32_t symbologies_for(int symbolRuns, int quietWidth) {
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

// Bit i is set for each reader kReaders[i] whose symbology is among the bits `byte` at `shift` of a mask, and for the
// readers that every mask admits. Two such tables, for the low and the high byte, admit the readers of any mask.
constexpr std::array<uint32_t, 256> readers_admitted_by_byte(int shift) {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        for (size_t i = 0; i < std::size(kReaders); ++i) {
            const uint32_t symbology = kReaders[i].symbology;
            if (symbology == kAlways || ((byte << shift) & symbology) != 0) table[byte] |= 1U << i;
        }
    }
    return table;
}

constexpr bool has_one_symbology(const ReaderEntry& reader) {
    return reader.symbology <= kEverySymbology && std::popcount(reader.symbology) <= 1;
}
static_assert(std::ranges::all_of(kReaders, has_one_symbology), "a reader's symbology is one bit of the low 16");

constexpr auto kAdmittedByLowByte = readers_admitted_by_byte(0), kAdmittedByHighByte = readers_admitted_by_byte(8);

// The readers that want a candidate of the symbologies in `mask`.
constexpr uint32_t admitted_readers(uint32_t mask) {
    return kAdmittedByLowByte[mask & 0xFF] | kAdmittedByHighByte[(mask >> 8) & 0xFF];
}

// Bit i is set in entry n for each reader kReaders[i] that does not turn down a candidate of n runs at once; the last
// entry stands for all longer candidates too.
constexpr auto kTakingRuns = [] {
    std::array<uint32_t, std::ranges::max(kReaders, {}, &ReaderEntry::minSymbolRuns).minSymbolRuns + 1> table{};
    for (size_t runs = 0; runs < table.size(); ++runs) {
        for (size_t i = 0; i < std::size(kReaders); ++i)
            if (kReaders[i].minSymbolRuns <= static_cast<int>(runs)) table[runs] |= 1U << i;
    }
    return table;
}();

constexpr uint32_t readers_taking_runs(int symbolRuns) {
    return kTakingRuns[std::min<size_t>(symbolRuns, kTakingRuns.size() - 1)];
}

// The bit of the one reader that `enabledBy` turns on. Readers are told apart by their settings, as the addresses of
// functions are no constants to every compiler.
constexpr uint32_t reader_bit(int16_t BarcodeSettings::*enabledBy) {
    uint32_t bit = 0;
    for (size_t i = 0; i < std::size(kReaders); ++i) {
        if (kReaders[i].enabledBy != enabledBy) continue;
        if (bit != 0) return 0;  // not one reader
        bit = 1U << i;
    }
    return bit;
}

constexpr uint32_t kCode128Reader = reader_bit(&BarcodeSettings::ReadCode128),
                   kInterleaved25Reader = reader_bit(&BarcodeSettings::ReadCode25),
                   kCode93Reader = reader_bit(&BarcodeSettings::ReadCode93),
                   kPdf417Reader = reader_bit(&BarcodeSettings::ReadPDF417),
                   kMicroPdf417Reader = reader_bit(&BarcodeSettings::ReadMicroPDF417);
static_assert(kCode128Reader != 0 && kInterleaved25Reader != 0 && kCode93Reader != 0 && kPdf417Reader != 0 &&
              kMicroPdf417Reader != 0);

// Entry n: the readers that want a candidate of n runs when the pass has quiet zones, runs no retest and is not traced,
// as admitted_readers and readers_taking_runs give them. Most candidates are shorter than the table.
constexpr auto kReadersByRuns = [] {
    constexpr int kAnyQuietZone = 2;
    std::array<uint32_t, 64> table{};
    for (size_t runs = 0; runs < table.size(); ++runs) {
        const int symbolRuns = static_cast<int>(runs);
        table[runs] = admitted_readers(symbologies_for(symbolRuns, kAnyQuietZone)) & readers_taking_runs(symbolRuns);
        if (symbolRuns < kInterleaved25MinSymbolRuns) table[runs] &= ~kInterleaved25Reader;
    }
    return table;
}();

// The fewest runs of a candidate that kReadersByRuns offers one of `readers`, up to kMostRunsAskedFewer.
constexpr int fewest_runs_offered(uint32_t readers) {
    int runs = 0;
    while (runs < kMostRunsAskedFewer && !(kReadersByRuns[runs] & readers)) ++runs;
    return runs;
}

// Entry b of table k: fewest_runs_offered of those of the readers 8k to 8k + 7 whose bits `b` holds. The tables of the
// bytes of a word of readers give the fewest runs that any of them is offered.
constexpr auto kFewestRunsByByte = [] {
    std::array<std::array<uint8_t, 256>, 4> tables{};
    for (size_t k = 0; k < tables.size(); ++k) {
        for (uint32_t byte = 0; byte < 256; ++byte) tables[k][byte] = fewest_runs_offered(byte << 8 * k);
    }
    return tables;
}();

constexpr int fewest_runs_of_any(uint32_t readers) {
    int fewest = kMostRunsAskedFewer;
    for (size_t k = 0; k < kFewestRunsByByte.size(); ++k) {
        fewest = std::min<int>(fewest, kFewestRunsByByte[k][readers >> 8 * k & 0xFF]);
    }
    return fewest;
}
static_assert(fewest_runs_of_any(kInterleaved25Reader) == kInterleaved25MinSymbolRuns);

// As a reader has one symbology, taking some symbologies out of a mask takes their readers out of those it admits.
constexpr uint32_t kStackedReaders = admitted_readers(kStackedSymbologies) & ~admitted_readers(0);

// Whether kReadersByRuns holds the readers for the candidates of a line, unless they are retested: the pass and the
// trace stay as they are while a line is read.
bool may_look_up_readers(const BarcodeState& state) {
    return state.pass.quietWidth != 1 && !state.trace.stream;
}

// The readers that would be offered a candidate of the pass, if they are enabled.
uint32_t readers_for(const BarcodeState& state, int symbolRuns, bool mayLookUp) {
    const Pass& pass = state.pass;
    uint32_t readers = 0;
    if (mayLookUp && !pass.runningRetest && symbolRuns < static_cast<int>(kReadersByRuns.size())) {
        readers = kReadersByRuns[symbolRuns];
    } else {
        const uint32_t mask = pass.runningRetest ? pass.retestMask : symbologies_for(symbolRuns, pass.quietWidth);
        readers = admitted_readers(mask) & readers_taking_runs(symbolRuns);
        // Only the trace would tell that interleaved 2 of 5 saw a short candidate.
        if (!state.trace.stream && symbolRuns < kInterleaved25MinSymbolRuns) readers &= ~kInterleaved25Reader;
    }
    return state.page.timeOut2D ? readers & ~kStackedReaders : readers;
}

// What the walk along a line reads once: the settings, the pass's quiet zone and the trace stay as they are while a
// line is read.
struct LineWalk {
    const Run* runs = nullptr;
    int nRuns = 0;
    int quietWidth = 0;
    uint32_t enabledReaders = 0;
    bool mayLookUpReaders = false;
    bool traced = false;
    bool code128Lenient = false;
    int code128FewestRuns = 0;  // of a candidate that Code 128 is offered
    bool readDatabar = false;
    bool databarAnywhere = false;
    bool stopsAtFirstFound = false;
    // Whether no reader but that of Code 128 would be offered a lone stroke before a wide space (kReadersByRuns[1]),
    // so that most lone strokes need no offer at all.
    bool mayPassLoneStrokes = false;
    // Where lone strokes may be passed, the fewest runs of a candidate after a quiet zone that may call a reader, as
    // kReadersByRuns and Code 128's room for MinLength tell; 0 where they may not, as then a lone stroke may call one.
    int fewestRunsCalled = 0;
};

int fewest_runs_called(const LineWalk& walk) {
    const int others = fewest_runs_of_any(walk.enabledReaders & ~kCode128Reader);
    if (!(walk.enabledReaders & kCode128Reader)) return others;
    return std::min(others, std::max(fewest_runs_of_any(kCode128Reader), walk.code128FewestRuns));
}

LineWalk line_walk(const BarcodeState& state, const Candidate& line) {
    const BarcodeSettings& settings = *state.settings;
    LineWalk walk{.runs = line.runs,
                  .nRuns = line.nRuns,
                  .quietWidth = line.quietWidth,
                  .enabledReaders = state.pass.enabledReaders,
                  .mayLookUpReaders = may_look_up_readers(state),
                  .traced = state.trace.stream != nullptr,
                  .code128Lenient = settings.Code128Lenient != 0,
                  // Only the trace would tell that Code 128 saw a short candidate.
                  .code128FewestRuns = state.trace.stream ? 0 : code128_fewest_symbol_runs(settings),
                  .readDatabar = settings.ReadDatabar != 0,
                  .stopsAtFirstFound = !settings.MultipleRead};
    walk.databarAnywhere = walk.readDatabar && !(settings.DatabarOptions & kDatabarNeedsQuietZone);
    walk.mayPassLoneStrokes = walk.mayLookUpReaders && (walk.enabledReaders & kReadersByRuns[1] & ~kCode128Reader) == 0;
    if (walk.mayPassLoneStrokes) walk.fewestRunsCalled = fewest_runs_called(walk);
    return walk;
}

// Whether a candidate after a quiet zone is too short to call any reader, when it needs no count. Most candidates of a
// page of text are, with the defaults: only interleaved 2 of 5 reads a symbol of fewer than 16 runs.
bool calls_no_reader(const LineWalk& walk, int index) {
    constexpr int kLoneStroke = 1;  // run
    return walk.fewestRunsCalled > kLoneStroke &&
           has_fewer_symbol_runs(walk.runs + index, walk.nRuns - index, walk.quietWidth, walk.fewestRunsCalled);
}

bool only_barcode_found(const BarcodeState& state, const LineWalk& walk) {
    return walk.stopsAtFirstFound && found_count(state) > 0;
}

// Whether Code 128 turns the candidate at `index` of so many runs down at its first glance.
bool code128_turns_down(const LineWalk& walk, int index, int symbolRuns) {
    return symbolRuns < walk.code128FewestRuns || !may_start_code128(walk.runs + index, walk.code128Lenient);
}

// Whether a stacked reader turns the candidate down at its first glance, which only a trace would show.
bool stacked_reader_turns_down(const LineWalk& walk, const Candidate& candidate, bool micro) {
    return !walk.traced && !pdf417_may_start_near({walk.runs, static_cast<size_t>(walk.nRuns)}, candidate.index, micro);
}

// Of the readers that would be offered a candidate, those that do not turn it down at their first glance. Most
// candidates of a page of text fail the first test of every reader offered them, so the tests are asked here, before
// any call, for the readers that many candidates are offered.
uint32_t readers_to_call(const LineWalk& walk, const Candidate& candidate, uint32_t offered) {
    if ((offered & kCode128Reader) && code128_turns_down(walk, candidate.index, candidate.symbolRuns))
        offered &= ~kCode128Reader;
    if ((offered & kCode93Reader) && !may_start_code93(walk.runs + candidate.index)) offered &= ~kCode93Reader;
    if ((offered & kPdf417Reader) && stacked_reader_turns_down(walk, candidate, false)) offered &= ~kPdf417Reader;
    if ((offered & kMicroPdf417Reader) && stacked_reader_turns_down(walk, candidate, true))
        offered &= ~kMicroPdf417Reader;
    return offered;
}

// A lone stroke after a quiet zone that no reader is offered, when kReadersByRuns holds and leaves it to Code 128 at
// most: readers_for(1) without a retest is kReadersByRuns[1].
[[gnu::always_inline]] inline bool passes_lone_stroke(const LineWalk& walk, int index) {
    return walk.mayPassLoneStrokes && is_lone_stroke(walk.runs + index, walk.quietWidth) &&
           (!(walk.enabledReaders & kCode128Reader) || code128_turns_down(walk, index, 1));
}

// From a lone stroke that passes_lone_stroke, on past those that follow it. The space after a lone stroke is wide,
// and stands past the last reader's return, so the next bar is a candidate after a quiet zone too; with DataBar on, it
// would be offered to DataBar first. Returns the space before the first bar that is not passed so.
int pass_lone_strokes(const LineWalk& walk, int space, int& position) {
    do {
        position += walk.runs[space] + walk.runs[space + 1];
        space += 2;
    } while (!walk.readDatabar && space < walk.nRuns && passes_lone_stroke(walk, space + 1));
    return space;
}

struct LineOutcome {
    int code = 0;
    int lastReturn = 0;
};

// `admitted`: the readers that may be offered the candidate at all.
void offer_to_readers(BarcodeState& state, const LineWalk& walk, const Candidate& candidate, LineOutcome& outcome,
                      uint32_t admitted) {
    Pass& pass = state.pass;
    const uint32_t offered =
        admitted & walk.enabledReaders & readers_for(state, candidate.symbolRuns, walk.mayLookUpReaders);
    pass.barEnd = -1;
    pass.retestMask = 0;
    for (uint32_t left = readers_to_call(walk, candidate, offered); left != 0; left &= left - 1) {
        const int index = std::countr_zero(left);
        outcome.lastReturn = kReadFunctions[index](state, candidate);
        if (outcome.lastReturn == 0) continue;
        outcome.code = kReaders[index].code;
        break;
    }
    if (outcome.code)
        VK_TRACE(state, "Row = %d, Retval = %d, BarEnd = %d\n", candidate.row, outcome.code, outcome.lastReturn);
}

// Whether run `margin` is far wider than the elements from run `first` on, as no part of an element is.
bool far_wider_than_elements(const LineWalk& walk, int margin, int first) {
    constexpr int kElementsCompared = 8;
    constexpr int kWiderThanElements = 3;
    const Run* elements = walk.runs + first;
    const int widest = *std::max_element(elements, elements + std::min(kElementsCompared, walk.nRuns - first));
    return walk.runs[margin] >= kWiderThanElements * widest;
}

// Whether the space that starts the line is a margin. The start of a line is none by itself, or a symbol cut by the
// page's edge would be read from a start that its data happen to hold. Where a label is cropped tightly, the space is
// narrower than the pass's quiet zone but still far wider than the elements after it.
bool starts_with_margin(const LineWalk& walk) {
    return walk.runs[0] >= walk.quietWidth || far_wider_than_elements(walk, 0, 1);
}

// Whether the bar before `space` is the edge of a label or a black frame. As wide as a quiet zone, it must also be far
// wider than the elements after the space: a bar of a few elements' width is a part of a pattern, such as the dark
// modules of a matrix symbol, within which a start may be found.
bool is_wide_edge_before(const LineWalk& walk, int space) {
    return walk.runs[space - 1] >= walk.quietWidth && far_wider_than_elements(walk, space - 1, space + 1);
}

// Whether the bar after `space` follows a quiet zone. A wide edge before a narrow space counts too.
bool follows_quiet_zone(const LineWalk& walk, int space, int lastReturn) {
    if (space == 0) return starts_with_margin(walk);
    return (walk.runs[space] >= walk.quietWidth || is_wide_edge_before(walk, space)) && space >= lastReturn;
}

// DataBar has no quiet zone of its own, and leaves its candidates to the other readers as well.
void offer_to_databar(BarcodeState& state, const LineWalk& walk, const Candidate& candidate, LineOutcome& outcome) {
    constexpr int kDatabarCode = 11;
    const bool mayStart =
        candidate.index == 1 || walk.runs[candidate.index - 1] > walk.quietWidth || walk.databarAnywhere;
    if (mayStart && _databar_read(state, candidate)) outcome.code = kDatabarCode;
}

// What a candidate that no reader took leaves of the pass.
void leave_as_untaken(Pass& pass) {
    pass.runningRetest = false;
    pass.barEnd = -1;
    pass.retestMask = 0;
}

// With no linear reader on, as in a scan for 2-D symbols alone, the walk would only leave the pass as after a candidate
// that no reader took.
void pass_over_line(Pass& pass, const Candidate& candidate) {
    if (candidate.nRuns > 0) leave_as_untaken(pass);
}

// sum_runs for the rare steps past a symbol read. Out of line, as the vectors of its sum would otherwise be set up
// again after every reader's call.
[[gnu::noinline]] int sum_runs_apart(const Run* runs, int count) {
    return sum_runs(runs, count);
}

int read_linear_symbols(BarcodeState& state, Candidate candidate) {
    Pass& pass = state.pass;
    const LineWalk walk = line_walk(state, candidate);
    const Run* runs = walk.runs;
    if (walk.enabledReaders == 0 && !walk.readDatabar) {
        pass_over_line(pass, candidate);
        return 0;
    }
    LineOutcome outcome;
    int resumeAfter = -1;
    for (int space = 0, position = 0; space < walk.nRuns;) {
        if (space > resumeAfter) {
            candidate.index = space + 1;
            candidate.pos = position + runs[space];
            if (walk.readDatabar) offer_to_databar(state, walk, candidate, outcome);

            const bool quiet = follows_quiet_zone(walk, space, outcome.lastReturn);
            // The stacked readers find their symbols by rows of their own, and need no margin where a line starts. No
            // retest asked for on the line before carries over to its start.
            const bool stackedOnly = space == 0 && !quiet && (walk.enabledReaders & kStackedReaders);
            if (space == 0 && !quiet) pass.retestMask = 0;
            if (quiet && passes_lone_stroke(walk, candidate.index)) {
                // The next space is the wide one after the stroke.
                leave_as_untaken(pass);
                candidate.symbolRuns = 1;
                resumeAfter = -1;
                if (only_barcode_found(state, walk)) break;
                space = pass_lone_strokes(walk, space, position);
                continue;
            }
            if (quiet && walk.mayPassLoneStrokes && calls_no_reader(walk, candidate.index)) {
                leave_as_untaken(pass);
                resumeAfter = -1;
                if (only_barcode_found(state, walk)) break;
            } else if (quiet || stackedOnly || pass.retestMask != 0) {
                pass.runningRetest = !quiet && !stackedOnly;
                candidate.symbolRuns =
                    count_symbol_runs(runs + candidate.index, walk.nRuns - candidate.index, walk.quietWidth);
                offer_to_readers(state, walk, candidate, outcome, stackedOnly ? kStackedReaders : ~0U);
                resumeAfter = pass.barEnd;
                if (only_barcode_found(state, walk)) break;
            }
        }
        // On past the last symbol read; and unless a reader asked for a retest or DataBar looks everywhere, on to a
        // quiet zone. The wide run that ends a counted symbol stops that walk by itself, so it needs no bound.
        if (resumeAfter > space || pass.retestMask != 0 || walk.databarAnywhere) {
            const int next = std::min(std::max(space + 2, (resumeAfter + 2) & ~1), walk.nRuns);
            position += sum_runs_apart(runs + space, next - space);
            space = next;
        } else {
            space = next_wide_space(runs, space, walk.nRuns, walk.quietWidth, position);
        }
    }
    return outcome.code;
}

}  // namespace

uint32_t enabled_readers(const BarcodeSettings& settings) {
    return enabled_readers(settings, std::make_index_sequence<std::size(kReaders)>());
}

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
