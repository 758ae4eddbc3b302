/*
 * Reads XML text by taking pieces off the front of one XmlReader, and writes text of the same
 * form. A caller first moves past the root with skip_to_root, then takes a tag with
 * vemrakXmlNextTag and passes it to read_element. That stops before the next opening bracket, so
 * the closing tag comes back as a tag of its own. Tags are views into the caller's text, which
 * must outlive them; values are copies.
 */
#include "api/xml_text.h"

#include <algorithm>

#include "engine/helpers.h"

namespace vemrak {
namespace {

constexpr size_t kMaxTagLength = 511;
constexpr size_t kMaxValueLength = 511;

struct Entity {
    char character;
    std::string_view name;
};
constexpr Entity kEntities[] = {{'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"}};

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kXmlSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kXmlSpace) + 1 - first);
}

const Entity* entity_at(std::string_view text) {
    const auto starts_text = [text](const Entity& entity) {
        // The substr stops at the end of the text, so an entity that is cut off there is compared
        // without reading on.
        return vemrakStricmp(text.substr(0, entity.name.size()), entity.name) == 0;
    };
    const Entity* entity = std::ranges::find_if(kEntities, starts_text);
    return entity == std::end(kEntities) ? nullptr : entity;
}

}  // namespace

std::optional<std::string_view> vemrakXmlNextTag(XmlReader& reader) {
    const size_t open = reader.rest.find('<');
    const size_t close = reader.rest.find('>', open);
    // Without an opening bracket the second search starts past the end and fails too, so one test
    // covers both. On failure the reader does not move.
    if (close == std::string_view::npos || close - open - 1 > kMaxTagLength) return std::nullopt;
    const std::string_view tag = reader.rest.substr(open + 1, close - open - 1);
    reader.rest.remove_prefix(close + 1);
    return tag;
}

bool skip_to_root(XmlReader& reader) {
    while (const auto tag = vemrakXmlNextTag(reader)) {
        // The whole tag is compared, so a root with attributes is passed over.
        if (vemrakStricmp(*tag, "VemrakBarcode") == 0) return true;
    }
    return false;
}

void warn_of_missing_root(const XmlReader& reader) {
    if (!reader.quiet) _vk_warning_box("Cannot locate <VemrakBarcode> tag");
}

std::optional<XmlElement> read_element(XmlReader& reader, std::string_view tag) {
    if (tag.ends_with('/')) return XmlElement{.tag = trimmed(tag.substr(0, tag.size() - 1))};

    const size_t length = reader.rest.find('<');
    // With no bracket left the length is npos, which is over the limit too. The limit counts raw
    // characters, before trimming and unescaping.
    if (length > kMaxValueLength) {
        if (!reader.quiet) _vk_warning_box("Failed to get a value for tag <%s>", std::string(tag).c_str());
        return std::nullopt;
    }
    XmlElement element = {.tag = tag, .value = vemrakXmlUnescape(trimmed(reader.rest.substr(0, length)))};
    reader.rest.remove_prefix(length);
    return element;
}

std::string vemrakXmlEscape(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        const Entity* entity = std::ranges::find(kEntities, character, &Entity::character);
        escaped += entity == std::end(kEntities) ? std::string_view(&character, 1) : entity->name;
    }
    return escaped;
}

std::string vemrakXmlUnescape(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        // Output is not read again, so &amp;lt; gives &lt; and not a bracket. An ampersand that
        // starts no known entity is kept.
        const Entity* entity = text.front() == '&' ? entity_at(text) : nullptr;
        plain += entity ? entity->character : text.front();
        text.remove_prefix(entity ? entity->name.size() : 1);
    }
    return plain;
}

void append_element(std::string& xml, size_t indent, std::string_view tag, std::string_view value) {
    // The tag goes out as it is; only the value is escaped.
    xml.append(indent, '\t').append("<").append(tag).append(">");
    xml.append(vemrakXmlEscape(value)).append("</").append(tag).append(">\n");
}

}  // namespace vemrak
