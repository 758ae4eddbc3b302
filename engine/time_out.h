#pragma once

namespace vemrak {

struct BarcodeState;

// True once TimeOut has passed or the caller has aborted the scan. It reads the clock, and sets `page.timeOut2D` when
// the 2-D readers' share of the time has passed.
bool _vk_check_timeout(BarcodeState& state);

// The test for the long loops of the 2-D readers.
bool out_of_2d_time(BarcodeState& state);

// Whether either time-out has struck in the last scan, on any thread.
bool time_out_occurred(const BarcodeState& state);

}  // namespace vemrak
