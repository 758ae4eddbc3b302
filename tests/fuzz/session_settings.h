// The sessions that the fuzz targets scan with.
#pragma once

#include <vemrak/barcode.h>

#include "tests/fuzz/fuzz_input.h"

namespace vemrak::fuzz {

// Every reader on, one thread, quiet, and a time-out short enough for the fuzzer to get on.
VemrakSession new_fuzzing_session();

// Sets numeric settings, chosen and valued by `input`, until the input or `count` runs out. The time-out stays short.
void set_arbitrary_settings(VemrakSession session, FuzzInput& input, int count);

}  // namespace vemrak::fuzz
