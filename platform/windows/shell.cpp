#include "platform/shell.h"

#include <windows.h>
// The shell's and OLE's declarations need those of windows.h.
#include <ole2.h>
#include <shellapi.h>

#include "platform/windows/text.h"

namespace vemrak::platform {

void open_document(void* window, const char* path, const char* folder) {
    ShellExecuteW(static_cast<HWND>(window), L"open", wide_text(path).c_str(), nullptr, wide_text(folder).c_str(),
                  SW_SHOWNORMAL);
}

bool initialise_ole() {
    return SUCCEEDED(OleInitialize(nullptr));
}

void uninitialise_ole() {
    OleUninitialize();
}

Library load_com_server(const char* path) {
    if (!path[0]) return nullptr;  // an empty name would give the host program
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const HMODULE server = LoadLibraryExW(wide_text(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(previous);
    return server;
}

}  // namespace vemrak::platform
