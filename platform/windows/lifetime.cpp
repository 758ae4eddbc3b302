#include "platform/lifetime.h"

#include <windows.h>

// The C runtime has built the library's static objects before this runs at attach, and destroys them after it at
// detach.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) return vemrak::platform::on_library_load();
    if (reason == DLL_PROCESS_DETACH) vemrak::platform::on_library_unload();
    return TRUE;
}
