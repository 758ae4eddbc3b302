/*
 * Loads libraries, finds their functions and names the folder of the module that holds this code.
 * Callers can join that folder directly with the file names given here, as it ends in a backslash.
 */
#include "platform/libraries.h"

#include <windows.h>

#include "platform/windows/text.h"

namespace vemrak::platform {
namespace {

constexpr const char* kPdfiumNames[] = {"vemrakpdfium64.dll", "pdfium64.dll"};

std::string find_module_folder() {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    // The address of a constant in this module identifies it, even when the host is another
    // program. The reference count is unchanged, so nothing has to be freed.
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&kPdfiumNames), &module)) return {};

    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and on.
    while ((length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    return narrow_text(path.substr(0, path.rfind(L'\\') + 1));
}

}  // namespace

constinit const std::span<const char* const> kPdfiumFileNames = kPdfiumNames;
const char* const kDebenuFileName = "DebenuPDFLibrary64DLL.DLL";

Library load_library(const char* path) {
    return LoadLibraryW(wide_text(path).c_str());
}

void free_library(Library library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

LibraryFunction find_function(Library library, const char* name) {
    return reinterpret_cast<LibraryFunction>(GetProcAddress(static_cast<HMODULE>(library), name));
}

const std::string& module_folder() {
    // Searched for on the first call and kept.
    static const std::string folder = find_module_folder();
    return folder;
}

}  // namespace vemrak::platform
