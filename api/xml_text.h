// The small subset of XML that settings files, jobs and results are written in: tags, the text between them, the
// empty-element form and the five predefined entities.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemrak {

constexpr std::string_view kXmlSpace = " \t\n\v\f\r";
constexpr std::string_view kXmlOpening = "<xml version='1.0' encoding='iso-8859-1'>\n\t<VemrakBarcode>\n";
constexpr std::string_view kXmlClosing = "\t</VemrakBarcode>\n</xml>\n";

struct XmlReader {
    std::string_view rest;  // what has not been read yet
    bool quiet = false;     // tell a failure only by the result, not in a warning box
};

struct XmlElement {
    std::string_view tag;  // without the slash of the empty-element form
    std::string value;     // trimmed and unescaped
};

// What stands between the next angle brackets. Nothing at the end of the text, or at a tag of over 511 characters.
std::optional<std::string_view> vemrakXmlNextTag(XmlReader& reader);

// Reads on to just behind the root's opening tag; false when there is none.
bool skip_to_root(XmlReader& reader);
void warn_of_missing_root(const XmlReader& reader);

// The element that `tag`, just read, opens. Warns and gives nothing when its value has no end within 511 characters.
std::optional<XmlElement> read_element(XmlReader& reader, std::string_view tag);

std::string vemrakXmlEscape(std::string_view text);
std::string vemrakXmlUnescape(std::string_view text);

// One line: the indented element with its escaped value.
void append_element(std::string& xml, size_t indent, std::string_view tag, std::string_view value);

}  // namespace vemrak
