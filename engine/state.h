#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/trace.h"
#include "platform/clock.h"
#include "vemrak/barcode.h"

namespace vemrak {

using Clock = platform::CoarseClock;

// What a failed engine function returns and leaves in `lastError`.
enum EngineError : int32_t { kGeneralFailure = -1, kUnsupportedLayout = -2, kOutOfMemory = -4 };

// The document under scan, as its loader describes it.
struct Source {
    std::string fileName;
    int32_t pageCount = 0;
    int32_t page = 0;              // 0-based
    bool multiPage = false;        // while set, a settings block with a PageNo applies to that page only
    float faxScale = 1;            // rows of the file for each row of the page, where a fax page was rescaled
    Clock::time_point startClock;  // before the page was loaded; UsePrePageLoadTimer counts from here
};

// How the bitmap under scan was turned from the page.
struct Rotation {
    int32_t angle = 0;  // degrees, 0 to 89
    double sine = 0, cosine = 1;
};

struct Page {
    BarcodeBitmap bitmap;  // under scan: prepared, perhaps rotated; 1 or 8 bits a pixel
    GreyPage grey;         // the same picture before noise reduction
    float resolution = 0;  // whole dots per inch
    int32_t unrotatedWidth = 0, unrotatedHeight = 0;
    Rotation rotation;
    Rect scanArea;  // `top` and `bottom` are memory rows, so top >= bottom
    bool midTonesFound = false;
    Clock::time_point scanStartClock;
    bool timeOut2D = false;    // the 2-D readers' share of the time has passed
    bool qrDecoded = false;    // a QR symbol was decoded, even if it was not accepted as a result
    bool stepLeftOut = false;  // memory ran out for a preparation or an angle, which the page did without
};

// The horizontal pass reads rows. The vertical pass reads columns, as if the page were turned a quarter to the left.
enum PassKind : int16_t { kHorizontalPass = 5, kVerticalPass = 10 };

struct Pass {
    PassKind kind = kHorizontalPass;
    int32_t lineCount = 0;
    int32_t lineLength = 0;
    int32_t quietWidth = 0;
    bool forwardEnabled = false, backwardEnabled = false;
    // Bit i for the dispatcher's i-th reader, where the settings turn it on. Worked out as the pass is set up, as the
    // settings stay as they are while it is read.
    uint32_t enabledReaders = 0;

    // The reading under way.
    int32_t skewSlope = 0;       // lines climbed in 8 pixels
    bool skewHalfStep = false;   // ... or in 16
    int32_t reversedLength = 0;  // 0 forwards, `lineLength` backwards
    uint16_t direction = kRightward;
    bool plainLine = true;      // false while a grey line is read at one of the threshold slices
    int16_t colorLevel = 0;     // 0 plain, 1 to 5 the slices
    int32_t sliceValue = 50;    // where the threshold lies between a line's darkest and lightest pixel, in percent
    int32_t lineThreshold = 0;  // the grey threshold that neighbouring lines share; 0: the next extraction sets it

    // code128_decode resynchronises sooner once its calls have come from a streak of neighbouring rows.
    int32_t code128LastRow = 0, code128RowStreak = 0;

    // The start index under way.
    int32_t barEnd = -1;      // a reader leaves the last run of a reported symbol here
    uint32_t retestMask = 0;  // SymbologyBit of each reader that wants the next index, quiet zone or not
    bool runningRetest = false;
};

// Each of these is known only to the files that work on it.
struct DataMatrixState;
struct DatabarTables;
struct LineBuffers;
struct Pdf417Memory;
struct QrState;
struct ResultStore;
struct ScanProgress;
struct Workers;

// The engine state of one session, or a worker thread's copy of it. Used by one thread at a time.
struct BarcodeState {
    BarcodeState();
    ~BarcodeState();

    std::vector<BarcodeSettings> blocks;  // never empty
    BarcodeSettings* settings = nullptr;  // the current block; outside a scan or a settings load, the first
    EngineSettings engine;
    Trace trace;

    int32_t lastError = 0;
    int32_t lastWarning = 0;

    Source source;
    Page page;
    Pass pass;

    std::unique_ptr<LineBuffers> lines;
    std::unique_ptr<ResultStore> results;
    std::shared_ptr<ScanProgress> progress;  // one for a session and all its workers
    std::unique_ptr<Workers> workers;

    // What the readers remember from line to line.
    std::unique_ptr<QrState> qr;
    std::unique_ptr<DataMatrixState> dataMatrix;
    std::unique_ptr<DatabarTables> databar;
    std::unique_ptr<Pdf417Memory> pdf417;
};

// A state with one block and every default; null when memory runs out. Destroying a state waits for its workers.
std::unique_ptr<BarcodeState> _vk_create_barcode_state() noexcept;

// Appends a copy of the last block and makes it current.
void vemrakAppendSettingsBlock(BarcodeState& state);

inline void select_first_block(BarcodeState& state) {
    state.settings = &state.blocks.front();
}

// Hands a worker's copy all settings, the trace stream, the source and the page of `state`.
void _vk_copy_settings_to_clone(const BarcodeState& state, BarcodeState& clone);

// Sets ScanRect to the whole image.
void _vk_reset_scan_area(BarcodeState& state);

inline int32_t vemrakGetLastError(const BarcodeState& state) {
    return state.lastError;
}
inline int32_t vemrakGetLastWarning(const BarcodeState& state) {
    return state.lastWarning;
}

// A damaged document outweighs any other warning: it is the one that costs results.
inline void leave_warning(BarcodeState& state, int32_t warning) {
    if (state.lastWarning != VEMRAK_WARNING_DAMAGED_DOCUMENT) state.lastWarning = warning;
}

// Records `error` as the state's last error and returns it.
inline int fail_with(BarcodeState& state, int32_t error) {
    return state.lastError = error;
}

}  // namespace vemrak
