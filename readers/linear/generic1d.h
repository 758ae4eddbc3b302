// The table-driven reader behind Code 39, Code 93 and Code 128: it matches one character after the other against a
// symbology's patterns, and leaves the start, the stop and the value to that symbology's callbacks.
#pragma once

#include <span>
#include <string>

#include "engine/candidate.h"
#include "readers/linear/bar_info.h"
#include "readers/linear/generic1d_index.h"
#include "readers/linear/pattern.h"

namespace vemrak {

struct GenericBarInfo;

enum class ReadStep { kAbort = -1, kGoOn = 0, kStop = 1 };

// What is fixed for a symbology. Only `verifyBarcodeFunc` must be given.
struct GenericSymbology {
    int elementsPerChar = 0;
    int runsPerChar = 0;
    int modulesPerChar = 0;
    bool biWidth = false;  // elements are narrow or wide: match by which are wide, instead of by score
    int minCharsForResync = 5;
    // Verification fails with fewer characters read; see generic1d_run. A symbology that gives it chooses its pattern
    // table by the number of characters read alone.
    int minCharsToVerify = 0;

    void (*beforeReadFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    bool (*startTestFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    // The same test at run `index` of the candidate's line, before a read is set up, and without its side effects.
    // When it fails, so would the read. See generic1d_find_start.
    bool (*startPassesFunc)(const BarcodeState&, const Candidate&, int index) = nullptr;
    // Sees `charValue` before it is appended; after kStop it is still appended.
    ReadStep (*afterReadFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    // Makes `value` from the characters read, and returns whether they are valid.
    bool (*verifyBarcodeFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    // False when the results store refused the value, as too short for instance: then other readers may try.
    bool (*outputFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    ReadStep (*checkEndSequenceFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    bool (*resyncTestFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
    void (*traceCharsFunc)(BarcodeState&, GenericBarInfo&) = nullptr;
};

// What the matcher carries from one character to the next.
struct MatchHistory {
    int pitch = 0;  // pixels of the character measured last, without its gap
    float moduleWidth = 0;

    // The character accepted last.
    bool hasPrevious = false;
    int prevPitch = 0;
    int prevLastWidth = 0;    // of its last element, in pixels
    int prevLastModules = 0;  // ... and in modules
    int prevBalance = 0;

    int tieCounter = 0;  // characters whose best score was shared
};

struct GenericBarInfo : BarInfo {
    const GenericSymbology* symbology = nullptr;
    const char* typeName = "";
    // A character's value is its index; callbacks may change the table. Of at most kMaxIndexedPatterns.
    std::span<const Pattern> patternTable;
    const PatternIndex* patternIndex = nullptr;  // of `patternTable`, if it has one; it saves time, not results

    int tieLimit = 2;
    float balanceFactor = 1.2f;  // how far the ratio of bar to space may stray from the pattern's
    bool mergedCheck = false;    // look for merged and split bars instead of testing the change of pitch
    bool allowUnknown = false;
    bool handleReadErrorAsStop = false;

    int widthOffset = 0;  // pixels added to every bar and taken from every space
    int brokeOffAt = -1;  // the run of the character at which the read broke off, if it did
    MatchHistory match;
    int totalCharPixels = 0;
    int unknownCount = 0;
    std::string value;
};

void generic1d_init(const BarcodeState& state, GenericBarInfo& info, const GenericSymbology& symbology,
                    const char* typeName);

// The run at which a read of the candidate would find its start, as far as `startPassesFunc` tells: the first bar, or
// one bar on. -1 when the read would find none, and the first bar without a `startPassesFunc`. A reader asks before it
// sets up a read, and only while no trace is open, since a trace is to show every step of the read.
int generic1d_find_start(const BarcodeState& state, const GenericSymbology& symbology, const Candidate& candidate);

// Reads the candidate, and again with wider and with narrower bars while only the verification fails, and while those
// reads may end otherwise. Returns 1 when it reported a barcode, else 0.
int generic1d_run(BarcodeState& state, GenericBarInfo& info, const Candidate& candidate);

// The `readCharFunc` of a GenericBarInfo: an index of `patternTable`, kUnknownChar or kNoChar.
int generic1d_char_check(BarcodeState& state, BarInfo& info, int index);

// The `mayReadCharFunc` of a GenericBarInfo of a symbology that matches by score.
bool generic1d_may_read_as(const BarInfo& info, const Run* runs, int value);

struct EndPattern {
    std::span<const uint8_t> modules;
    float tolerance = 0;   // modules
    int quietMax = 0;      // the quiet zone need not be wider than this many pixels
    bool lenient = false;  // a speck in the quiet zone is forgiven
};

// Whether the pattern stands at `index`, followed by a quiet zone. If so, `index` moves to its last run.
bool generic1d_end_pattern_test(GenericBarInfo& info, const EndPattern& pattern);

// Reports `value` at the place of the read. False when the results store refused it.
bool generic1d_report(BarcodeState& state, GenericBarInfo& info);

}  // namespace vemrak
