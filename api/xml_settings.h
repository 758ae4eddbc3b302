// Settings files: one Properties section for each settings block. docs/xml.md describes the format.
// All of these may throw std::bad_alloc, and leave the first block current.
#pragma once

#include <string_view>

namespace vemrak {

struct BarcodeState;

// Loads a file, or the argument itself when it begins with "<". The blocks after the first are dropped beforehand.
// A failed load keeps what it had set until then.
bool vemrakLoadXmlSettings(BarcodeState& state, const char* pathOrText, bool quiet);

// Applies the content of a settings file: the first section to the current block, each further one to a new block.
bool vemrakReadXmlSettings(BarcodeState& state, std::string_view content, bool quiet);

bool vemrakWriteXmlSettings(BarcodeState& state, const char* path);

}  // namespace vemrak
