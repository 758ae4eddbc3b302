// Code 93 (ANSI/AIM BC5), with its two check characters and full ASCII.
#pragma once

#include "engine/candidate.h"

namespace vemrak {

int code93_read(BarcodeState& state, const Candidate& candidate);

}  // namespace vemrak
