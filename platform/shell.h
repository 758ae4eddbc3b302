// The desktop's services: opening a document, and registering a COM server. Paths are UTF-8.
#pragma once

#include "platform/libraries.h"

namespace vemrak::platform {

// Starts the program associated with `path` in `folder`, and does not wait for it. `window` owns what the system shows.
void open_document(void* window, const char* path, const char* folder);

// Brackets the calls into a COM server. Only Windows has something to do here.
bool initialise_ole();
void uninitialise_ole();

// As load_library, but the system shows no error dialog, and looks for the server's own libraries beside it.
Library load_com_server(const char* path);

}  // namespace vemrak::platform
