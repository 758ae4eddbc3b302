/*
 * Builds the path of one part of a split document from a pattern, a number and a value.
 * fill_template applies the first rule that suits the pattern: without "%" the number is inserted,
 * a plain "%d" or "%s" is replaced, and otherwise printf-like conversions are filled in.
 * format_split_name first strips the value of characters that could add folders, then shortens it
 * character by character until the path fits. copy_name works on a finished path and puts a copy
 * number before its extension.
 */
#include "input/split/name_template.h"

#include <algorithm>
#include <cstdio>

namespace vemrak {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kMaxFileNameLength = 255;
constexpr size_t kExtensionLength = 5;  // as ".tiff"
constexpr size_t kMaxWidthDigits = 3;

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

std::string without_unsafe_characters(std::string_view value) {
    std::string safe(value);
    // "A/B:1" becomes "AB1". As unsigned char, the bytes of UTF-8 characters beyond ASCII are 0x80
    // or more and are kept; where char is signed they would be negative and count as control
    // characters.
    std::erase_if(safe, [](unsigned char c) { return is_separator(c) || c == ':' || c < ' ' || c == 0x7F; });
    return safe;
}

// Dots alone would name the folder or its parent. Windows ignores spaces after them.
std::string as_name_part(std::string_view value) {
    std::string part(value);
    // ".." becomes "__", while "a.b" stays. An empty value stays empty.
    if (part.find_first_not_of(". ") == kNone) std::ranges::replace(part, '.', '_');
    return part;
}

// The placeholders of `pattern`, in order, as "ds".
std::string placeholders_of(std::string_view pattern) {
    std::string letters;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // `++i` consumes the character after the "%" whatever it is. So "%%d" has no placeholder,
        // because the second "%" is used up, and neither has "%5d", which is left to
        // fill_conversions.
        if (pattern[i] == '%' && ++i < pattern.size() && (pattern[i] == 'd' || pattern[i] == 's'))
            letters += pattern[i];
    }
    return letters;
}

std::optional<std::string> fill_placeholders(std::string_view pattern, int number, std::string_view value) {
    const std::string placeholders = placeholders_of(pattern);
    if (placeholders.empty()) return std::nullopt;
    // A document without a value, such as the pages before the first barcode, is known by its number, and "%s.tif"
    // does not become the bare extension.
    const std::string ownValue = value.empty() && placeholders.find('d') == kNone ? std::to_string(number) : "";
    std::string name;
    // A "%" before any other character vanishes together with it: "%d%%" gives "7" for number 7.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
        } else if (++i < pattern.size() && (pattern[i] == 'd' || pattern[i] == 's')) {
            // For number 3 and no value, "%s.tif" gives "3.tif", but "%d_%s.tif" gives "3_.tif",
            // since the number is already there.
            name += pattern[i] == 'd' ? std::to_string(number) : as_name_part(value.empty() ? ownValue : value);
        }
    }
    return name;
}

struct Conversion {
    std::string flags;
    int width = 0;
    int precision = -1;  // none
    char type = 0;       // 0 when the template ends first
};

// Cuts the leading characters that are in `characters`, at most `limit` of them, off `text` and
// returns them. The result points into the same memory as `text`.
std::string_view take_any_of(std::string_view& text, std::string_view characters, size_t limit = kNone) {
    const std::string_view taken = text.substr(0, std::min(text.find_first_not_of(characters), limit));
    text.remove_prefix(taken.size());
    return taken;
}

int take_number(std::string_view& text) {
    int number = 0;
    // At most three digits, so the number stays below 1000. In "%1234d" the "4" is left over, is
    // taken for the type, and the template is refused. No digits give 0.
    for (const char digit : take_any_of(text, "0123456789", kMaxWidthDigits)) number = number * 10 + (digit - '0');
    return number;
}

// `text` starts after the "%".
Conversion take_conversion(std::string_view& text) {
    // The parts must be taken in this order, as printf has them: "05.3ld.tif" gives the flag "0",
    // width 5, precision 3 and type 'd', and leaves ".tif".
    Conversion conversion{.flags = std::string(take_any_of(text, "-+ #0"))};
    conversion.width = take_number(text);
    if (!take_any_of(text, ".", 1).empty()) conversion.precision = take_number(text);
    // The size is dropped, because the number is passed as an int; with "%ld" snprintf would read
    // a long. For "%ls" the type stays 0, which refuses the template.
    const bool hasSize = !take_any_of(text, "hl", 2).empty();
    if (text.empty() || (hasSize && text.front() == 's')) return conversion;
    conversion.type = text.front();
    text.remove_prefix(1);
    return conversion;
}

std::string format_number(const Conversion& conversion, int number) {
    // Only checked parts get into the format: the flags come from a fixed set, and the caller
    // admits only integer types. "%04d" becomes "%0*.*d" with 4 and -1, and printf treats a
    // negative precision as none, so 7 gives "0007".
    const std::string format = "%" + conversion.flags + "*.*" + conversion.type;
    char text[kMaxTargetLength + 2];  // what is cut here is still too long for a name
    std::snprintf(text, sizeof text, format.c_str(), conversion.width, conversion.precision, number);
    return text;
}

// The precision counts bytes. A character that it cuts in two is left out, or the name would be no UTF-8 text.
std::string_view cut_value(std::string_view value, int precision) {
    if (precision < 0 || static_cast<size_t>(precision) >= value.size()) return value;
    // The first byte to be left out. If it continues a character, the cut moves back to where that
    // character starts: "Zoë" has 4 bytes, and a precision of 3 leaves "Zo".
    size_t end = static_cast<size_t>(precision);
    while (end > 0 && (value[end] & 0xC0) == 0x80) --end;
    return value.substr(0, end);
}

std::string format_value(const Conversion& conversion, std::string_view value) {
    // Cut first, because the cut can leave nothing but dots: "..a" with precision 2 becomes ".."
    // and then "__".
    const std::string text = as_name_part(cut_value(value, conversion.precision));
    // The larger of the two is taken first, so the subtraction cannot fall below 0 when the text
    // is wider than the width.
    const std::string padding(std::max<size_t>(conversion.width, text.size()) - text.size(), ' ');
    return conversion.flags.find('-') == kNone ? padding + text : text + padding;
}

// The number has to come first and the value second; either may be absent only from the end.
// "%03d_%-5s.tif" with 7 and "ab" gives "007_ab   .tif".
std::optional<std::string> fill_conversions(std::string_view pattern, int number, std::string_view value) {
    std::string name;
    int argument = 0;
    for (size_t percent; (percent = pattern.find('%')) != kNone;) {
        name += pattern.substr(0, percent);
        pattern.remove_prefix(percent + 1);
        const Conversion conversion = take_conversion(pattern);
        // "%%" is tested before `argument` is raised, so it does not count as one.
        if (conversion.type == '%') {
            name += '%';
        } else if (++argument == 1 && std::string_view("diouxX").find(conversion.type) != kNone) {
            name += format_number(conversion, number);
        } else if (argument == 2 && conversion.type == 's') {
            name += format_value(conversion, value);
        } else {
            return std::nullopt;
        }
    }
    return name += pattern;
}

std::string insert_number(std::string_view pattern, int number) {
    // Only the last 5 bytes are searched for a dot, or the whole pattern if it is shorter. With
    // number 3, "scan.tif" becomes "scan3.tif", and "v1.2_final" becomes "v1.2_final3".
    const size_t stem = pattern.size() - std::min(pattern.size(), kExtensionLength);
    std::string name(pattern.substr(0, stem));
    for (const char c : pattern.substr(stem)) {
        if (c == '.') name += std::to_string(number);
        name += c;
    }
    return name == pattern ? name + std::to_string(number) : name;
}

std::optional<SplitName> fill_template(std::string_view pattern, int number, std::string_view value) {
    if (pattern.find('%') == kNone) return SplitName{insert_number(pattern, number), NameRule::kNumbered};
    if (auto name = fill_placeholders(pattern, number, value)) return SplitName{*name, NameRule::kPlaceholders};
    if (auto name = fill_conversions(pattern, number, value)) return SplitName{*name, NameRule::kConversions};
    return std::nullopt;
}

bool fits(std::string_view path) {
    size_t length = 0;
    for (const char c : path) {
        // Counted anew after each separator, so the limit holds for folder names as well as for
        // the file name.
        length = is_separator(c) ? 0 : length + 1;
        if (length > kMaxFileNameLength) return false;
    }
    return path.size() <= kMaxTargetLength;
}

void drop_last_character(std::string& utf8) {
    while (utf8.size() > 1 && (utf8.back() & 0xC0) == 0x80) utf8.pop_back();
    // `utf8` must not be empty. The loop above leaves at least one byte for this line, even if the
    // text consists of continuation bytes only.
    utf8.pop_back();
}

size_t file_name_start(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == kNone ? 0 : separator + 1;
}

}  // namespace

std::string copy_name(std::string_view path, int copy) {
    const size_t dot = path.rfind('.');
    // A dot counts only after the first character of the file name. With copy 2, "a/b.tif" becomes
    // "a/b_2.tif", "out.d/file" becomes "out.d/file_2", and ".tif" becomes ".tif_2".
    const size_t stemEnd = dot != kNone && dot > file_name_start(path) ? dot : path.size();
    return std::string(path.substr(0, stemEnd)) + '_' + std::to_string(copy) + std::string(path.substr(stemEnd));
}

std::optional<SplitName> format_split_name(std::string_view pattern, int number, std::string_view value) {
    // One byte more than can fit, so that a character cut in two here is dropped below.
    std::string safeValue = without_unsafe_characters(value).substr(0, kMaxFileNameLength + 1);
    std::optional<SplitName> name = fill_template(pattern, number, safeValue);
    // The name is built anew from the shorter value, so padding and precision are applied again
    // and the pattern's own text is never cut. Each round removes one character; if the path is
    // too long even with an empty value, there is no name.
    while (name && !fits(name->path)) {
        if (safeValue.empty()) return std::nullopt;
        drop_last_character(safeValue);
        name = fill_template(pattern, number, safeValue);
    }
    // Without a value, "%s/page.tif" must not become a path from the root.
    if (name && is_separator(name->path[0]) && !is_separator(pattern[0])) name->path.insert(0, ".");
    return name;
}

}  // namespace vemrak
