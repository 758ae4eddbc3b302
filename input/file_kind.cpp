/*
 * Matches first bytes, or the end of a name, against constant tables. Bytes that match no
 * signature give kUnknown, while an unlisted type or extension falls back to TIFF.
 */
#include "input/file_kind.h"

#include "engine/helpers.h"

namespace vemrak {
namespace {

using namespace std::string_view_literals;

struct Mark {
    std::string_view text;
    FileKind kind;
};

// The sv suffix keeps the zero byte inside the TIFF marks; without it "MM\0*" would shrink to "MM"
// and match far more.
constexpr Mark kSignatures[] = {
    {"II*\0"sv, FileKind::kTiff},
    {"MM\0*"sv, FileKind::kTiff},
    {"\xFF\xD8\xFF", FileKind::kJpeg},
    {"%PDF", FileKind::kPdf},
    {"GIF87a", FileKind::kGif},
    {"GIF89a", FileKind::kGif},
    {"\x89PNG\r\n\x1A\n", FileKind::kPng},
    {"BM", FileKind::kBmp},
};

constexpr Mark kTypes[] = {
    {"jpg", FileKind::kJpeg}, {"pdf", FileKind::kPdf}, {"gif", FileKind::kGif},
    {"png", FileKind::kPng},  {"bmp", FileKind::kBmp}, {"dat", FileKind::kDump},
};

}  // namespace

FileKind mtDetectFileType(Bytes start) {
    // Nine bytes that start with "BM" are kUnknown, short as that mark is; the check also keeps
    // the view below within the data.
    if (start.size() < kSignatureLength) return FileKind::kUnknown;
    const std::string_view text(reinterpret_cast<const char*>(start.data()), kSignatureLength);
    for (const Mark& signature : kSignatures) {
        if (text.starts_with(signature.text)) return signature.kind;
    }
    return FileKind::kUnknown;
}

FileKind kind_of_type(std::string_view type) {
    for (const Mark& known : kTypes) {
        if (vemrakStricmp(type, known.text) == 0) return known.kind;
    }
    return FileKind::kTiff;
}

FileKind kind_of_path(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return FileKind::kTiff;
    const std::string_view extension = path.substr(dot + 1);
    if (vemrakStricmp(extension, "jpeg") == 0) return FileKind::kJpeg;
    // A path whose only dot comes first, such as ".pdf", gives TIFF, but ".jpeg" has already
    // returned kJpeg above.
    return dot == 0 ? FileKind::kTiff : kind_of_type(extension);
}

bool has_extension(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() &&
           vemrakStricmp(path.substr(path.size() - extension.size()), extension) == 0;
}

}  // namespace vemrak
