// Telling the format of a file from its name or its first bytes.
#pragma once

#include <string_view>

#include "input/files.h"

namespace vemrak {

enum class FileKind { kUnknown, kTiff, kJpeg, kPdf, kGif, kPng, kBmp, kDump };

// Fewer bytes than this are of no kind.
constexpr size_t kSignatureLength = 10;

FileKind mtDetectFileType(Bytes start);

// The kind that "tif", "jpg", "pdf", "gif", "png", "bmp" or "dat" stands for, in either case. Any other type is TIFF.
FileKind kind_of_type(std::string_view type);

// The kind that the end of a path stands for; as above, and ".jpeg" too.
FileKind kind_of_path(std::string_view path);

// Whether the path ends in `extension`, dot included, in either case.
bool has_extension(std::string_view path, std::string_view extension);

}  // namespace vemrak
