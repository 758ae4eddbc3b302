// Small services that hosts use around a scan.
#include <cstring>
#include <string_view>

#include "api/session.h"
#include "engine/helpers.h"
#include "input/files.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "readers/linear/full_ascii.h"

using namespace vemrak;

namespace {

constexpr int kFunctionalityLevel = 4;

enum RegisterResult { kRegistered = 0, kNoOle = -1, kNoLibrary = -2, kNoEntry = -3, kServerRefused = -4 };

// With '/' as the separator, "docs/a.pdf" gives "docs", and "a.pdf" gives "." for the current
// folder.
std::string working_folder_of(std::string_view path) {
    const size_t separator = path.rfind(platform::kPathSeparator);
    return std::string(separator == std::string_view::npos || separator == 0 ? "." : path.substr(0, separator));
}

RegisterResult fail_to_register(const char* path, const char* step, RegisterResult result) {
    _vk_warning_box("Register OCX %s: %s Failed", path, step);
    return result;
}

RegisterResult call_registration(platform::Library server, const char* path) {
    const auto entry = reinterpret_cast<int32_t (*)()>(platform::find_function(server, "DllRegisterServer"));
    if (!entry) return fail_to_register(path, "GetProcAddress", kNoEntry);
    // Only negative values are failures, so a result of 1 (S_FALSE) still counts as registered.
    const bool failed = entry() < 0;  // an HRESULT
    return failed ? fail_to_register(path, "DllRegisterServer", kServerRefused) : kRegistered;
}

RegisterResult register_server(const char* path) {
    if (!platform::initialise_ole()) {
        _vk_warning_box("Register OCX %s: OleInitialise Failed %d", path,
                        static_cast<int>(platform::last_system_error()));
        return kNoOle;
    }
    const platform::Library server = platform::load_com_server(path);
    const RegisterResult result =
        server ? call_registration(server, path) : fail_to_register(path, "LoadLibrary", kNoLibrary);
    // The server stays loaded until its entry has returned, and OLE is closed last, also when the
    // server could not be loaded.
    if (server) platform::free_library(server);
    platform::uninitialise_ole();
    return result;
}

}  // namespace

int16_t vkConvertCode39Extended(char* text) {
    char plain[kFullAsciiBufferSize];
    const int length = text ? code39_full_ascii_decode(text, plain) : 0;
    // The text is overwritten only for a positive length; otherwise it stays as it was and the
    // length is returned alone. The extra byte is the terminating zero: "+A" decodes to "a", so
    // the length is 1 and two bytes are copied.
    if (length > 0) std::memcpy(text, plain, static_cast<size_t>(length) + 1);
    return static_cast<int16_t>(length);
}

int vkSetTempFolder(const char* folder) {
    return guarded(0, [&] {
        // A null folder clears the setting, and a longer path is cut at kMaxPathLength. The result
        // is 0 only when memory runs out.
        library().tempFolder = std::string_view(folder ? folder : "").substr(0, kMaxPathLength);
        return 1;
    });
}

int getFunctionalityLevel() {
    return kFunctionalityLevel;
}

// The result is 0 in every case, also for a null path, which opens nothing.
int MySystem(void* window, void* /*unused*/, const char* path) {
    return guarded(0, [&] {
        if (path) platform::open_document(window, path, working_folder_of(path).c_str());
        return 0;
    });
}

int RegisterOCX(void* /*unused1*/, void* /*unused2*/, const char* path) {
    // An exception is reported as kNoLibrary too, and a null path is tried as an empty one.
    return guarded<int>(kNoLibrary, [&] { return register_server(path ? path : ""); });
}
