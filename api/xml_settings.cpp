/*
 * Translates between settings XML and the engine's properties in both directions. On reading, each
 * element's key is looked up in a table generated from the engine's settings list, and its value
 * is set as text or as a number on the current settings block. Each Properties section after the
 * first appends a block of its own. On writing, the blocks are made current one by one and a fixed
 * list of keys is read back through the same lookup. Either way the first block is current again
 * at the end, and reading that fails half way keeps what was set before.
 */
#include "api/xml_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "api/streams.h"
#include "api/xml_text.h"
#include "engine/helpers.h"
#include "engine/properties.h"
#include "engine/state.h"
#include "input/files.h"

namespace vemrak {
namespace {

// The XML key column of the list of settings.
struct XmlKeys {
    // Whether the setting's own name is accepted as a key. `other` is a further key, or the sole
    // one when this is false.
    bool ownName = false;
    std::string_view other;
};
// No key matches such a setting, so XML can neither set nor write it.
constexpr XmlKeys NoKey = {};
constexpr XmlKeys OwnKey = {.ownName = true};
constexpr XmlKeys AlsoKey(std::string_view key) {
    return {.ownName = true, .other = key};
}
constexpr XmlKeys OnlyKey(std::string_view key) {
    return {.other = key};
}

struct KeyedSetting {
    PropertyId id;
    std::string_view name;
    XmlKeys keys;
};

// The included list expands the macro once for each of its rows, and only the name and the keys
// are used here. A setting added to the list is thus known to the reader at once, but is written
// only when kWrittenKeys names it too.
constexpr KeyedSetting kSettings[] = {
#define VEMRAK_SETTING(number, name, home, form, initial, keys, ...) {PropertyId::name, #name, keys},
#include "engine/settings_list.h"
};

// What a settings file is written with, in order. Among those left out is the PDF password.
// clang-format off
constexpr std::string_view kWrittenKeys[] = {
    "AllowDuplicateValues", "BarcodesAtTopOfPage", "BitmapResolution", "CodabarMaxVariance", "Code128DebugMode",
    "Code128Lenient", "Code128SearchLevel", "Code25Checksum", "Code25MinOccurrenceLength", "Code25PitchVariation",
    "Code39Checksum", "Code39MaxRatioPcnt", "Code39NeedStartStop", "ColorChunks", "ColorProcessingLevel",
    "ColorThreshold", "Contrast", "ConvertUPCEToEAN13", "DataMatrixAutoUTF8", "DataMatrixFinderGapTolerance",
    "DataMatrixRectangleSupport", "DataMatrixSearchLevel", "DeskewMode", "DeskewAfterNormalScan", "Despeckle",
    "DotDataMatrixSupport", "EdgeThreshold", "Encoding", "ErrorCorrection", "ExtendedCode39", "FastScanLineJump",
    "FixedLengthCode25", "GammaCorrection", "LineJump", "MaxBarcodesPerPage", "MaxLength", "MaxThreads", "MedianFilter",
    "MedianFilterLevel", "MedianFilterBias", "MinSeparation", "MinLength", "Min2DLength", "MinOccurrence", "MinResyncs",
    "MinSpaceBarWidth", "MinThresholdDiff", "MultipleRead", "NegativeImage", "NoiseReduction", "PageNo",
    "PatchCodeMinOccurrence", "Pattern", "Pdf417AutoUTF8", "Pdf417Debug", "Pdf417ChannelMode",
    "PDF417MacroEscapeBackslash", "PdfBpp", "PdfDpi", "PdfiumPath", "PdfLocking", "PdfImageExtractOptions",
    "PdfImageOnly", "PdfImageRasterOptions", "PdfMaxMem", "Photometric", "UsePrePageLoadTimer", "PrefOccurrence",
    "QRCodeAutoUTF8", "QRCodeAutoMedianFilter", "QRCodeByteMode", "QRCodeBWAutoMedianFilter", "QRCodeFinderTolerance",
    "QRCodeKanjiModeConvertUTF8", "QRCodeModel", "QRCodeReadInverted", "QuietZoneSize", "QuotedPrintableCharSet",
    "ReadCodabar", "ReadCode128", "ReadCode25ni", "ReadCode25", "ReadCode39", "ReadCode93", "ReadDatabar",
    "ReadDataMatrix", "ReadEAN8", "ReadEAN13", "ReadEAN13Supplemental", "ReadMicroPDF417", "ReadNumeric",
    "ReadPatchCodes", "ReadPDF417", "ReadQRCode", "ReadShortCode128", "ReadUPCA", "ReadUPCE", "ReportUnreadBarcodes",
    "RotateIfNoBarcode", "SkewedLinear", "ResyncChars", "ResyncRows", "ScanDirection", "ShortCode128MinLength",
    "SkewLineJump", "SkewTolerance", "ShowCheckDigit", "ShowCodabarStartStop", "SkewSpeed", "TifSplitMode",
    "TifSplitPath", "TimeOut", "TwoDTimeOutPcnt", "UseFastScan", "UseOld1DAlgorithms", "UseOldCode128Algorithm",
    "UseRunCache", "UseScaledFaxCoords", "UseOverSampling", "WeightLongerBarcodes",
};
// clang-format on

// Makes the first block current again, however the work on the others ends.
struct FirstBlockOnExit {
    BarcodeState& state;
    // Being a destructor, it also runs on an early return and when an allocation throws.
    ~FirstBlockOnExit() { select_first_block(state); }
};

// The first match in the order of the list wins, so a key must not stand for two settings.
std::optional<PropertyId> property_of_key(std::string_view key) {
    for (const auto& [id, name, keys] : kSettings) {
        if (keys.ownName && vemrakStricmp(key, name) == 0) return id;
        if (!keys.other.empty() && vemrakStricmp(key, keys.other) == 0) return id;
    }
    return std::nullopt;
}

bool is_text(Form form) {
    return form == Form::Text || form == Form::LongText || form == Form::Triple;
}

// The number that the text begins with, or 0; the nearest one when it does not fit.
int32_t leading_number(const std::string& text) {
    // "12abc" gives 12, "abc" gives 0, and "3000000000" becomes 2147483647. Numbers too long even
    // for strtoll come back as its own limit, which the clamp then brings to the same end.
    return static_cast<int32_t>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

bool vemrakSetXmlProperty(BarcodeState& state, std::string_view key, const std::string& value, bool quiet) {
    // An element closed within its own tag keeps the slash, so "Comment/" has to be cut to
    // "Comment" before the lookup.
    if (key.ends_with('/')) key.remove_suffix(1);
    // Accepted without effect, so that a comment neither warns nor stops the reading.
    if (vemrakStricmp(key, "Comment") == 0) return true;
    const auto id = property_of_key(key);
    if (!id) {
        if (!quiet) _vk_warning_box("Invalid property name: %s", std::string(key).c_str());
        return false;
    }
    // The form decides the route: text is handed on as it stands, and everything else is first cut
    // down to its leading number.
    if (is_text(form_of(*id))) {
        _vk_set_property(state, *id, value.c_str());
    } else {
        set_number(state, *id, leading_number(value));
    }
    return true;
}

// Any closing tag ends an element, whatever it names, so closing tags are simply passed over.
bool apply_tag(BarcodeState& state, XmlReader& reader, std::string_view tag) {
    if (tag.starts_with('/')) return true;
    const auto element = read_element(reader, tag);
    return element && vemrakSetXmlProperty(state, element->tag, element->value, reader.quiet);
}

bool read_sections(BarcodeState& state, XmlReader& reader) {
    const FirstBlockOnExit restore{state};
    bool inSection = false;
    bool firstSection = true;
    while (const auto tag = vemrakXmlNextTag(reader)) {
        // What follows the root's end is not looked at. Text that simply stops without this tag is
        // accepted as well.
        if (vemrakStricmp(*tag, "/VemrakBarcode") == 0) break;
        if (vemrakStricmp(*tag, "/Properties") == 0) {
            inSection = false;
        } else if (vemrakStricmp(*tag, "Properties") == 0) {
            // The first section fills the block that is there already, so starting from one block,
            // three sections end with three. Blocks left from earlier stay unless the caller drops
            // them first, as vemrakLoadXmlSettings does.
            if (!firstSection) vemrakAppendSettingsBlock(state);
            firstSection = false;
            // Tags outside a section are passed over, which lets a job file carry its process
            // sections in the same text.
            inSection = true;
        } else if (inSection && !apply_tag(state, reader, *tag)) {
            return false;
        }
    }
    return true;
}

// Bare key elements, without root or section.
bool vemrakReadXmlFragment(BarcodeState& state, XmlReader reader) {
    while (const auto tag = vemrakXmlNextTag(reader)) {
        if (!apply_tag(state, reader, *tag)) return false;
    }
    return true;
}

bool vemrakReadXmlSettingsText(BarcodeState& state, std::string_view text, bool quiet) {
    XmlReader reader = {text, quiet};
    if (skip_to_root(reader)) return read_sections(state, reader);
    // The search for the root has moved `reader`, so the fragment gets a fresh one from the start
    // of the text. The missing root is worth a warning only when this fails too.
    if (vemrakReadXmlFragment(state, {text, quiet})) return true;
    warn_of_missing_root(reader);
    return false;
}

void keep_only_first_block(BarcodeState& state) {
    // The first block keeps its values, so loading changes only the keys that the XML names. The
    // current block may be among those dropped, hence the selection right after.
    state.blocks.resize(1);
    select_first_block(state);
}

// 16-bit settings are written without sign.
std::string value_text(BarcodeState& state, PropertyId id) {
    if (is_text(form_of(id))) return get_text(state, id);
    const int32_t number = get_number(state, id);
    // A 16-bit setting of -1 is written as 65535, an Int32 one as -1.
    return std::to_string(form_of(id) == Form::Int32 ? number : static_cast<uint16_t>(number));
}

std::string settings_text(BarcodeState& state) {
    const FirstBlockOnExit restore{state};
    std::string xml(kXmlOpening);
    for (BarcodeSettings& block : state.blocks) {
        // The getters read from the current block, so each block is made current before its values
        // are taken.
        state.settings = &block;
        xml += "\t\t<Properties>\n";
        // The lookup's result is used unchecked, so each name in kWrittenKeys has to be a key of
        // some setting in the list.
        for (const auto key : kWrittenKeys) append_element(xml, 3, key, value_text(state, *property_of_key(key)));
        xml += "\t\t</Properties>\n";
    }
    return xml.append(kXmlClosing);
}

}  // namespace

// Stricter than vemrakReadXmlSettingsText: bare key elements without a root are refused. Settings
// files and jobs are both read this way.
bool vemrakReadXmlSettings(BarcodeState& state, std::string_view content, bool quiet) {
    XmlReader reader = {content, quiet};
    if (skip_to_root(reader)) return read_sections(state, reader);
    warn_of_missing_root(reader);
    return false;
}

bool vemrakLoadXmlSettings(BarcodeState& state, const char* pathOrText, bool quiet) {
    // The first character alone tells text from a path, so an empty string is tried as a path. The
    // pointer must not be null; the exports check that.
    if (pathOrText[0] == '<') {
        const std::string text = pathOrText;  // it may be a setting's own text
        keep_only_first_block(state);
        return vemrakReadXmlSettingsText(state, text, quiet);
    }
    const platform::File file = vemrakFopen(state, pathOrText, "rt");
    if (!file) {
        if (!quiet) _vk_warning_box("Cannot open xml file %s", pathOrText);
        return false;
    }
    // Only now, so that a file that cannot be opened leaves the blocks as they were.
    keep_only_first_block(state);
    return vemrakReadXmlSettings(state, read_to_end(file.get()), quiet);
}

bool vemrakWriteXmlSettings(BarcodeState& state, const char* path) {
    // The text is complete before the file is opened, so running out of memory while building it
    // does not empty an existing file.
    const std::string xml = settings_text(state);
    platform::File file = vemrakFopen(state, path, "wt");
    if (!file) return false;
    write_text(file.get(), xml);
    return close_written_file(std::move(file));
}

}  // namespace vemrak
