/*
 * Measures a scan against TimeOut and against the 2-D readers' share of it, and records in the
 * state that a limit was passed. Only an abort or the full limit makes _vk_check_timeout return
 * true; a limit of 0 turns both time tests off.
 */
#include "engine/time_out.h"

#include "engine/progress.h"
#include "engine/state.h"

namespace vemrak {
namespace {

int64_t elapsed_milliseconds(const BarcodeState& state) {
    const bool includesLoading = state.engine.UsePrePageLoadTimer && state.source.startClock != Clock::time_point{};
    const Clock::time_point start = includesLoading ? state.source.startClock : state.page.scanStartClock;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

bool _vk_check_timeout(BarcodeState& state) {
    if (state.progress->abortRequested) return true;
    const int64_t limit = state.settings->TimeOut;
    if (limit == 0) return false;

    const int64_t elapsed = elapsed_milliseconds(state);
    if (elapsed > limit) {
        state.progress->timeOutAll = true;
        VK_TRACE(state, "Timeout occurred\n");
        return true;
    }
    // With TimeOut 5000 and 40 percent this strikes at the first check past 2000 ms, and not again
    // while the flag stays set.
    if (!state.page.timeOut2D && elapsed > limit * state.settings->TwoDTimeOutPcnt / 100) {
        state.page.timeOut2D = true;
        state.progress->timeOutAll = true;
        VK_TRACE(state, "2-D Timeout occurred\n");
    }
    return false;
}

bool out_of_2d_time(BarcodeState& state) {
    return _vk_check_timeout(state) || state.page.timeOut2D;
}

bool time_out_occurred(const BarcodeState& state) {
    return state.progress->timeOutAll;
}

}  // namespace vemrak
