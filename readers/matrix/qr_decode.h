// From three finders to a result.
#pragma once

#include "engine/state.h"
#include "readers/matrix/qr_state.h"

namespace vemrak {

// Decodes the symbol that has these finders, in any order. Reports it, or queues it when it is part of a sequence.
bool _vk_qr_decode_symbol(BarcodeState& state, const QrImage& image, const QrFinderTriple& finders);

// Reports the queued parts: a complete sequence as one value, any other part by itself.
void _vk_qr_join_structured_append(BarcodeState& state);

}  // namespace vemrak
