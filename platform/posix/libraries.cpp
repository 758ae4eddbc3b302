#include "platform/libraries.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace vemrak::platform {
namespace {

constexpr const char* kPdfiumNames[] = {"libvemrakpdfium.so", "libpdfium.so"};

std::string find_module_folder() {
    Dl_info module;
    char path[PATH_MAX];
    if (dladdr(kPdfiumNames, &module) == 0 || !realpath(module.dli_fname, path)) return {};
    const std::string file = path;
    return file.substr(0, file.rfind('/') + 1);
}

}  // namespace

constinit const std::span<const char* const> kPdfiumFileNames = kPdfiumNames;
const char* const kDebenuFileName = "libDebenuPDFLibrary64.so";

Library load_library(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void free_library(Library library) {
    dlclose(library);
}

LibraryFunction find_function(Library library, const char* name) {
    return reinterpret_cast<LibraryFunction>(dlsym(library, name));
}

// The loader may know this library by a relative path, so the answer is settled at the first call, during start-up.
const std::string& module_folder() {
    static const std::string folder = find_module_folder();
    return folder;
}

}  // namespace vemrak::platform
