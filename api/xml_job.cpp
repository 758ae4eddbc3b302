/*
 * Runs a batch job whose one XML text supplies both the engine settings and the files and folders
 * to scan. The text is read whole and walked twice: first for the settings, then for the elements
 * inside process sections, so settings anywhere in it apply to all the scans. Each scan's outcome
 * is written to the results file in the format chosen from that file's path. A file that cannot be
 * scanned is only an entry there, while an element that cannot be read ends the job.
 */
#include "api/xml_job.h"

#include <algorithm>
#include <new>
#include <vector>

#include "api/gif_file.h"
#include "api/results_file.h"
#include "api/streams.h"
#include "api/xml_settings.h"
#include "api/xml_text.h"
#include "engine/helpers.h"
#include "engine/page_scan.h"
#include "engine/state.h"
#include "input/bmp.h"
#include "input/entries.h"
#include "platform/folders.h"

namespace vemrak {
namespace {

constexpr std::string_view kFolderExtensions[] = {".tif", ".tiff", ".bmp", ".jpg", ".jpeg"};

struct Job {
    BarcodeState& state;
    const ResultsFormat& format;
    // Borrowed: vemrakProcessXmlJob owns the file and closes it after the run.
    std::FILE* results;
    std::optional<std::string> folder;  // of the job file
};

using Id = std::optional<std::string>;

std::string_view take_word(std::string_view& text) {
    // The search gives npos for blank text, and the min turns that into the text's size, so the
    // word comes out empty. From " id=7 x" this takes "id=7" and leaves " x".
    text.remove_prefix(std::min(text.find_first_not_of(kXmlSpace), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(kXmlSpace));
    text.remove_prefix(word.size());
    return word;
}

// The identifier counts only as the tag's first attribute.
Id id_of(std::string_view tag) {
    constexpr std::string_view kAttribute = "id=";
    take_word(tag);
    std::string_view id = take_word(tag);
    if (!id.starts_with(kAttribute)) return std::nullopt;
    // A space may follow the equals sign, in which case the next word is the value. Both id="7"
    // and id= "7" give 7, and an empty value gives no identifier.
    id = id == kAttribute ? take_word(tag) : id.substr(kAttribute.size());
    if (id.starts_with('"')) id.remove_prefix(1);
    if (id.ends_with('"')) id.remove_suffix(1);
    return id.empty() ? std::nullopt : Id(id);
}

// A path that exists as given, seen from the current folder, wins over one beside the job file.
// When neither exists it comes back unchanged, so the results name it as the job does.
std::string resolve_path(const Job& job, const std::string& path) {
    const bool utf8 = paths_are_utf8(job.state);
    if (!job.folder || platform::file_exists(path.c_str(), utf8)) return path;
    const std::string besideJob = *job.folder + platform::kPathSeparator + path;
    return platform::file_exists(besideJob.c_str(), utf8) ? besideJob : path;
}

int scan_gif_file(BarcodeState& state, const char* path) {
    const std::optional<OwnedBitmap> picture = read_gif_file(state, path);
    const EngineSettings& settings = state.engine;
    return picture ? _vk_scan_user_bitmap(state, picture->bitmap, settings.BitmapResolution, settings.Photometric)
                   : kGeneralFailure;
}

int scan_bmp_file(BarcodeState& state, const char* path) {
    const std::optional<std::vector<uint8_t>> file = read_whole_file(state, path);
    const std::optional<Dib> dib = file ? parse_bmp(*file) : std::nullopt;
    // The resolution comes from the settings but the photometric from the image, whereas a GIF
    // takes both from the settings.
    return dib ? scan_dib(state, *dib, state.engine.BitmapResolution, dib_photometric(*dib)) : kGeneralFailure;
}

// The engine reads neither BMP nor GIF by path, so a job scans them as mtScanBarCode does.
int scan_file(BarcodeState& state, const char* path) try {
    const FileKind kind = kind_of_path(path);
    if (kind != FileKind::kBmp && kind != FileKind::kGif) return VKReadBarCode(state, path, kind);
    begin_source(state, path);
    return kind == FileKind::kGif ? scan_gif_file(state, path) : scan_bmp_file(state, path);
} catch (const std::bad_alloc&) {
    // Turned into a result here, so that running out of memory on one file does not end the whole
    // job.
    return fail_with(state, kOutOfMemory);
}

void process_file(const Job& job, const std::string& path, const Id& id) {
    const int found = scan_file(job.state, path.c_str());
    // Reads what the scan has just left in the state, so no other scan may come between the two.
    FileResult result = last_result(job.state, path, found);
    result.id = id;
    write_text(job.results, job.format.file(result));
}

void process_folder(Job& job, const std::string& path, const Id& id) {
    const bool utf8 = paths_are_utf8(job.state);
    // What lies beside the job file must still be found from inside this folder.
    if (job.folder && !job.folder->empty()) job.folder = platform::absolute_path(job.folder->c_str(), utf8);

    // The entries are scanned by bare name, which works because their folder is now the current
    // one. It stays so, and later relative paths in the job start from here.
    const auto entries = platform::change_folder(path.c_str(), utf8) ? platform::list_folder(".", utf8) : std::nullopt;
    if (!entries) return write_text(job.results, job.format.missingFolder(path));
    // Results are grouped by extension and not in the order of the listing: with b.bmp listed
    // before a.tif, a.tif is still scanned first. Each file carries the folder's identifier.
    for (const std::string_view extension : kFolderExtensions) {
        for (const platform::FolderEntry& entry : *entries) {
            if (!entry.isFolder && has_extension(entry.name, extension)) process_file(job, entry.name, id);
        }
    }
}

bool process_child(Job& job, XmlReader& reader, std::string_view tag) {
    const std::optional<XmlElement> child = read_element(reader, tag);
    if (!child) return false;
    // Compares only the beginning of the tag, because attributes such as id= may follow the name.
    const auto begins_with = [tag](std::string_view name) { return vemrakStrnicmp(tag, name, name.size()) == 0; };
    if (begins_with("file")) process_file(job, resolve_path(job, child->value), id_of(child->tag));
    if (begins_with("folder")) process_folder(job, resolve_path(job, child->value), id_of(child->tag));
    return true;
}

// `reader` stands at the start of a job whose settings have been read, so it has a root.
bool vemrakRunXmlJob(Job& job, XmlReader reader) {
    // The settings were read through another reader, so this one starts at the beginning and has
    // to pass the root again.
    skip_to_root(reader);
    write_text(job.results, job.format.opening);
    bool inProcess = false;
    while (const auto tag = vemrakXmlNextTag(reader)) {
        if (vemrakStricmp(*tag, "process") == 0) {
            inProcess = true;
        } else if (vemrakStricmp(*tag, "/process") == 0) {
            inProcess = false;
        } else if (inProcess && !process_child(job, reader, *tag)) {
            // The results file then keeps the entries written so far, without the format's closing
            // part.
            return false;
        }
    }
    write_text(job.results, job.format.closing);
    return true;
}

}  // namespace

bool vemrakProcessXmlJob(BarcodeState& state, const char* jobPath, const char* resultsPath, bool quiet) {
    const platform::File jobFile = vemrakFopen(state, jobPath, "rt");
    if (!jobFile) {
        if (!quiet) _vk_warning_box("Cannot open input xml file: %s", jobPath);
        return false;
    }
    const std::string text = read_to_end(jobFile.get());
    // Opening with "wt" empties the file before the settings are read, so a job with unreadable
    // settings still replaces older results.
    platform::File results = vemrakFopen(state, resultsPath, "wt");
    if (!results) {
        if (!quiet) _vk_warning_box("Cannot open output file: %s", resultsPath);
        return false;
    }
    Job job = {state, results_format_of(resultsPath), results.get(), vemrakFolderOfPath(state, jobPath)};
    // The settings have to be in place before the first scan, and the run relies on this check
    // having found a root.
    if (!vemrakReadXmlSettings(state, text, quiet) || !vemrakRunXmlJob(job, {text, quiet})) return false;
    return close_written_file(std::move(results));
}

}  // namespace vemrak
