// The ways from a scan export to the engine. A route stores its result as the session's count and returns it. Routes
// are never refused, so they may call one another and run on the thread of a background scan.
#pragma once

#include <cstdint>

#include "api/session.h"
#include "input/entries.h"
#include "input/files.h"

namespace vemrak {

// By the path's extension and, when that fails with -1, by the file's first bytes. Clears the last error first.
int16_t mtScanFile(BarcodeInstance& session, const char* path);

int16_t scan_memory(BarcodeInstance& session, Bytes bytes);
int16_t scan_bitmap_handle(BarcodeInstance& session, VemrakBitmapHandle handle);
int16_t scan_bitmap_record(BarcodeInstance& session, const VemrakBitmap& record);
int16_t mtScanDib(BarcodeInstance& session, VemrakGlobalHandle handle);
int16_t scan_bitmap_dump(BarcodeInstance& session, const char* path);

// Stores what the engine returned as the session's count; the second also turns it into the last error.
int16_t store_count(BarcodeInstance& session, int result);
int16_t finish_route(BarcodeInstance& session, int result);

// Runs a route as a whole scan: the results and the last error of the one before go, however early this one fails,
// and its result becomes the exit code. A failure always leaves a code, also where the route ends before the engine.
template <typename Route>
int16_t run_scan(BarcodeInstance& session, Route&& route) noexcept {
    clear_errors(session);
    try {
        begin_source(*session.engine, "");
        store_count(session, route());
    } catch (const std::exception&) {
        store_count(session, kOutOfMemory);
    }
    if (session.lastError == 0) mtFinishScan(session);
    session.exitCode = session.count;
    return session.count;
}

}  // namespace vemrak
