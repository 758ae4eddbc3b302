// Dynamic libraries: those loaded at run time, and the place of this one.
#pragma once

#include <span>
#include <string>

namespace vemrak::platform {

using Library = void*;
using LibraryFunction = void (*)();

// File names of the PDF back-ends on this system. PDFium's stand in the order in which they are tried; the last is
// the name that PDFium's own builds carry.
extern const std::span<const char* const> kPdfiumFileNames;
extern const char* const kDebenuFileName;

// Loads by UTF-8 path, or by bare file name through the system's search path. Null on failure.
Library load_library(const char* path);
void free_library(Library library);

// Null when the library exports no such name.
LibraryFunction find_function(Library library, const char* name);

// The folder that holds this library: absolute, UTF-8, with its final separator. Empty when it cannot be told.
const std::string& module_folder();

}  // namespace vemrak::platform
