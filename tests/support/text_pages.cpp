/*
 * Draws pages of random text, tables, forms and leaders in installed fonts, then wears them as
 * printing and scanning would. draw_text_page() seeds one generator and stacks blocks on a Sheet
 * from top to bottom until the text area is nearly full; the finished page is faded, turned,
 * blurred, given noise and perhaps reduced to black and white. All choices come from that one
 * generator, so an added, removed or reordered draw changes everything after it. The fonts are
 * found once per process and opened once per thread, and both lists share one numbering.
 */
#include "tests/support/text_pages.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tests/support/random.h"

namespace vemrak::test {
namespace {

// Text faces of the common font packages; whatever of them is installed is used.
constexpr std::string_view kFamilies[] = {
    "DejaVu Sans",     "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
    "Liberation Mono", "FreeSans",     "FreeSerif",        "FreeMono",
};

constexpr double kA4Width = 8.27, kA4Height = 11.69;  // inches
constexpr double kPointsPerInch = 72;

struct FontFile {
    std::string path;
    std::string name;  // family and style

    // Compares paths alone, so in a set a file that turns up under two families stays once, with
    // the name it was first found by.
    bool operator<(const FontFile& other) const { return path < other.path; }
};

// The first value of the property, or an empty string if the pattern lacks it. The text belongs to
// the pattern, so the copy must be made before the font set is destroyed.
std::string text_of(FcPattern* pattern, const char* object) {
    FcChar8* text = nullptr;
    return FcPatternGetString(pattern, object, 0, &text) == FcResultMatch ? reinterpret_cast<const char*>(text) : "";
}

// By path, so that a font's number is the same wherever the same packages are installed.
std::vector<FontFile> find_fonts() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) throw std::runtime_error("fontconfig cannot start");
    std::set<FontFile> found;
    for (const std::string_view family : kFamilies) {
        FcPattern* pattern = FcPatternCreate();
        // Fontconfig copies the value, so the temporary string may go at the end of the line.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Only the properties named here are present in the listed fonts, so anything else that
        // text_of() is to read must be added. The null ends the argument list.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_STYLE, nullptr);
        FcFontSet* fonts = FcFontList(config, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            const std::string path = text_of(fonts->fonts[i], FC_FILE);
            // Other formats are passed over, and so is an entry without a path.
            if (path.ends_with(".ttf") || path.ends_with(".otf"))
                found.insert({path, std::string(family) + " " + text_of(fonts->fonts[i], FC_STYLE)});
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    FcFini();  // the paths are all it is needed for
    if (found.empty()) throw std::runtime_error("no TrueType text font is installed (the font packages are missing)");
    // The set hands its fonts over in order of path, which fixes their numbers.
    return {found.begin(), found.end()};
}

// The search runs at the first call and its result is kept for the whole process, so every thread
// sees the same numbering.
const std::vector<FontFile>& font_files() {
    static const std::vector<FontFile> files = find_fonts();
    return files;
}

// FreeType's library and faces serve one thread.
class Faces {
public:
    Faces() {
        // FreeType's functions return 0 on success and an error code otherwise.
        if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType cannot start");
        // Opened in the order of font_files(), so that one index serves for both the face and its
        // name. A file that cannot be opened throws, since leaving it out would shift all later
        // numbers.
        for (const FontFile& file : font_files()) {
            FT_Face face = nullptr;
            if (FT_New_Face(library_, file.path.c_str(), 0, &face))
                throw std::runtime_error("cannot open " + file.path);
            faces_.push_back(face);
        }
    }
    ~Faces() {
        // The faces go before the library that owns their memory.
        for (FT_Face face : faces_) FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same faces twice.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    int count() const { return static_cast<int>(faces_.size()); }
    FT_Face operator[](int i) const { return faces_[static_cast<size_t>(i)]; }

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

// The faces are opened at a thread's first call and closed when it ends. A Type merely borrows its
// face, so it must stay in the thread that made it.
Faces& faces() {
    thread_local Faces open;
    return open;
}

template <typename T, size_t N>
const T& pick(Random& random, const std::array<T, N>& items) {
    // Takes the remainder of the raw output, as between() does; the engine's sequence is fixed by
    // the C++ standard.
    return items[random() % N];
}

// A font at a size.
struct Type {
    FT_Face face = nullptr;
    int pixels = 0;  // the em
    // In whole pixels, rounded down: an em of 27 gives lines of 33.
    int lineHeight() const { return pixels * 5 / 4; }
};

// The coverage of each glyph darkens the page, so that overlapping glyphs and rules add up as ink does.
int draw_text(Image& page, const Type& type, int x, int baseline, std::string_view text, bool render = true) {
    // Set on every call because a face is shared by all types that use it, and the last size set
    // stays in force. A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(type.face, 0, static_cast<FT_UInt>(type.pixels));
    const int start = x;
    for (const char c : text) {
        // A character that fails to load is skipped and takes no room. Both modes load the glyph
        // alike and differ only in rendering, so a measured text is as wide as a drawn one. The
        // cast keeps bytes above 127 from turning negative.
        if (FT_Load_Char(type.face, static_cast<unsigned char>(c), render ? FT_LOAD_RENDER : FT_LOAD_DEFAULT)) continue;
        const FT_GlyphSlot glyph = type.face->glyph;
        if (render) {
            const FT_Bitmap& bitmap = glyph->bitmap;
            // A space has an empty bitmap, so it passes through these loops and only advances.
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                // FreeType measures bitmap_top upwards from the baseline, while rows count
                // downwards: with the baseline at 100 and a top of 20, the first row lands on 80.
                const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                // Image::at() checks no bounds, so what lies outside the page must be dropped here
                // and below.
                if (y < 0 || y >= page.height()) continue;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int px = x + glyph->bitmap_left + static_cast<int>(column);
                    if (px < 0 || px >= page.width()) continue;
                    const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                    // The darker value stays: coverage 200 makes 55, which replaces a grey of 100
                    // but leaves a 30 as it is.
                    page.at(px, y) = static_cast<uint8_t>(std::min<int>(page.at(px, y), kWhite - coverage));
                }
            }
        }
        // The advance is in 64ths of a pixel; the shift drops the fraction, so 650 moves on by 10.
        x += static_cast<int>(glyph->advance.x >> 6);
    }
    // The distance advanced, not the extent of the ink, so that texts can be set one after
    // another.
    return x - start;
}

// Nothing is rendered, so the empty image is never touched.
int text_width(const Type& type, std::string_view text) {
    Image nowhere;
    return draw_text(nowhere, type, 0, 0, text, false);
}

// ---- What the text says

constexpr auto kWords = std::to_array<std::string_view>(
    {"the",       "of",        "and",      "to",       "in",          "for",      "is",          "on",
     "that",      "by",        "this",     "with",     "you",         "it",       "not",         "or",
     "be",        "are",       "from",     "at",       "as",          "your",     "all",         "have",
     "new",       "more",      "an",       "was",      "we",          "will",     "can",         "us",
     "about",     "if",        "page",     "my",       "has",         "free",     "but",         "our",
     "one",       "other",     "do",       "no",       "information", "time",     "they",        "site",
     "he",        "up",        "may",      "what",     "which",       "their",    "account",     "invoice",
     "payment",   "amount",    "total",    "delivery", "address",     "customer", "order",       "number",
     "date",      "please",    "enclosed", "received", "reference",   "contract", "office",      "department",
     "letter",    "request",   "service",  "balance",  "statement",   "period",   "insurance",   "policy",
     "claim",     "signature", "director", "regards",  "sincerely",   "within",   "illustrated", "minimum",
     "willingly", "Illinois",  "million",  "quality",  "billing",     "fulfil",   "Mississippi", "lilliput",
     "Hamburg",   "Williams",  "parallel", "Ltd."});

constexpr std::array<std::string_view, 12> kPunctuation = {",", ".", ";", ":", ")", "!", "?", "", "", "", "", ""};

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string digits(Random& random, int count) {
    return from(random, kDigits, count);
}

// Figures as documents print them: amounts, dates, telephone numbers, references.
std::string figure(Random& random) {
    // Twelve forms with equal chances, the last under default. Digits are free, so a date may well
    // read 47/93/0518.
    switch (random() % 12) {
        case 0:
            return digits(random, between(random, 1, 7));
        case 1:
            // The leading group has no zeros in front, the others may: 12,045.30.
            return std::to_string(between(random, 1, 999)) + "," + digits(random, 3) + "." + digits(random, 2);
        case 2:
            return "$" + std::to_string(between(random, 1, 9999)) + "." + digits(random, 2);
        case 3:
            return digits(random, 2) + "/" + digits(random, 2) + "/" + digits(random, 4);
        case 4:
            return digits(random, 2) + "." + digits(random, 2) + "." + digits(random, 2);
        case 5:
            return "+" + digits(random, 2) + " " + digits(random, 3) + " " + digits(random, 7);
        case 6:
            return "(" + digits(random, 3) + ") " + digits(random, 3) + "-" + digits(random, 4);
        case 7:
            return from(random, kCapitals, between(random, 1, 3)) + "-" + digits(random, 4) + "/" + digits(random, 2);
        case 8:
            return "No. " + digits(random, between(random, 3, 8));
        case 9:
            return digits(random, 1) + "." + digits(random, 2) + "%";
        case 10:
            return "*" + from(random, kCapitals, 3) + digits(random, 5) + "*";
        default:
            return from(random, kCapitals, 2) + digits(random, between(random, 6, 12));
    }
}

std::string word(Random& random) {
    // A figure is returned as it is, without the capitals and punctuation that words get below.
    if (chance(random, 0.15)) return figure(random);
    std::string text(pick(random, kWords));
    if (chance(random, 0.1)) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (chance(random, 0.03)) std::ranges::transform(text, text.begin(), [](char c) { return std::toupper(c); });
    return text + std::string(pick(random, kPunctuation));
}

// ---- Blocks of a page

struct Sheet {
    Image page;
    // A reference, since all blocks must draw from the page's one sequence; the generator has to
    // outlive the sheet.
    Random& random;
    int left = 0, right = 0, bottom = 0;  // the text area
    int y = 0;                            // the top of the next block
    int dpi = 200;
    // Each name once and in alphabetical order, however often a block picks the font.
    std::set<std::string> fonts;

    // Picks a face and a size in whole points and notes the font for the description. The number
    // drawn serves both faces() and font_files(). A size of 10 points at 200 dpi is 27.7 pixels,
    // cut to 27.
    Type type(int lowPoints, int highPoints) {
        const int face = between(random, 0, faces().count() - 1);
        fonts.insert(font_files()[static_cast<size_t>(face)].name);
        const double points = between(random, lowPoints, highPoints);
        return {.face = faces()[face], .pixels = std::max(6, static_cast<int>(points * dpi / kPointsPerInch))};
    }
    // Strokes of 1, 2 or 3 pixels at 200 dpi become 1, 3 or 4 at 300.
    int thickness() { return std::max(1, between(random, 1, 3) * dpi / 200); }
    // For horizontal and vertical lines, with the ends in either order; a slanting pair would fill
    // its whole rectangle. The stroke lies to the right of and below the given points and reaches
    // one width past the end, which closes the corners of a box.
    void rule(int x0, int y0, int x1, int y1, int width) {
        page.fill(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + width, std::abs(y1 - y0) + width, kBlack);
    }
    void box(int x, int top, int width, int height, int line) {
        rule(x, top, x + width, top, line);
        rule(x, top + height, x + width, top + height, line);
        rule(x, top, x, top + height, line);
        rule(x + width, top, x + width, top + height, line);
    }
};

void paragraph(Sheet& sheet, bool heading) {
    const Type type = heading ? sheet.type(12, 22) : sheet.type(6, 13);
    const int lines = heading ? 1 : between(sheet.random, 2, 14);
    const int indent = chance(sheet.random, 0.3) ? type.pixels * 2 : 0;
    // A line is begun only if it ends above the bottom of the text area, so a paragraph may come
    // out shorter than drawn, or empty.
    for (int line = 0; line < lines && sheet.y + type.lineHeight() < sheet.bottom; ++line) {
        int x = sheet.left + (line == 0 ? indent : 0);
        const int baseline = sheet.y + type.pixels;
        // The last line stops at 20 to 90 percent of the width, and so does a heading, whose only
        // line is its last.
        const int end = line + 1 == lines
                            ? sheet.left + (sheet.right - sheet.left) * between(sheet.random, 20, 90) / 100
                            : sheet.right;
        const int space = text_width(type, " ");
        for (;;) {
            const std::string next = word(sheet.random);
            const int width = text_width(type, next);
            // The word that does not fit is dropped, not carried to the next line.
            if (x + width > end) break;
            x += draw_text(sheet.page, type, x, baseline, next) + space;
        }
        sheet.y += type.lineHeight();
    }
    // Added even when no line found room. Every block moves y down in this way, without which the
    // loop over the blocks might not end.
    sheet.y += type.lineHeight() / 2;
}

// Columns of figures, right-aligned, with rules between rows, between columns or around the whole, or none.
void table(Sheet& sheet) {
    const Type type = sheet.type(6, 11);
    const int columns = between(sheet.random, 2, 7), rows = between(sheet.random, 3, 22);
    // The division rounds down, so the columns may end a few pixels short of the right margin.
    const int width = sheet.right - sheet.left, columnWidth = width / columns;
    const bool rowRules = chance(sheet.random, 0.5), columnRules = chance(sheet.random, 0.4);
    const bool shadedHeader = chance(sheet.random, 0.3), dotted = chance(sheet.random, 0.15);
    const int line = sheet.thickness(), rowHeight = type.lineHeight() + (rowRules ? type.pixels / 3 : 0);
    const int top = sheet.y;
    int row = 0;
    // Asks for the height of two rows, as the gap after the table takes one more.
    for (; row < rows && sheet.y + 2 * rowHeight < sheet.bottom; ++row) {
        // Shaded before the text is drawn, because fill() replaces what is there.
        if (row == 0 && shadedHeader)
            sheet.page.fill(sheet.left, sheet.y, width, rowHeight,
                            static_cast<uint8_t>(between(sheet.random, 170, 230)));
        const int baseline = sheet.y + type.pixels;
        for (int column = 0; column < columns; ++column) {
            const int x = sheet.left + column * columnWidth;
            // Words in the header row and the first column, figures elsewhere.
            const std::string text = row == 0 || column == 0 ? word(sheet.random) : figure(sheet.random);
            const int textWidth = text_width(type, text);
            // Text that would not leave half an em free on either side is left out, and its cell
            // stays empty.
            if (textWidth > columnWidth - type.pixels) continue;
            const bool alignRight = column > 0 && row > 0;
            // With x at 100, a column of 200, an em of 28 and a text of 60, a right-aligned figure
            // starts at 226 and ends at 286, half an em before the next column.
            const int start = alignRight ? x + columnWidth - type.pixels / 2 - textWidth : x + type.pixels / 2;
            draw_text(sheet.page, type, start, baseline, text);
            if (dotted && column == 0 && row > 0) {
                const int dot = text_width(type, ".");
                // The dots begin one dot's width after the text and stop before the next column.
                for (int d = start + textWidth + dot; d + 2 * dot < x + columnWidth; d += dot)
                    draw_text(sheet.page, type, d, baseline, ".");
            }
        }
        sheet.y += rowHeight;
        // y is already at the next row, so the line falls a sixth of an em above it. The header is
        // underlined even in a table without row rules.
        if (rowRules || row == 0)
            sheet.rule(sheet.left, sheet.y - type.pixels / 6, sheet.right, sheet.y - type.pixels / 6, line);
    }
    // Drawn after the rows, since only now is it known how far down the table reaches.
    if (columnRules) {
        for (int column = 0; column <= columns; ++column) {
            const int x = std::min(sheet.left + column * columnWidth, sheet.right);
            sheet.rule(x, top, x, sheet.y, line);
        }
        sheet.rule(sheet.left, top, sheet.right, top, line);
    }
    sheet.y += rowHeight;
}

// Labels with lines to write on, boxes, combs of boxes for one character each, and check boxes.
void form(Sheet& sheet) {
    const Type type = sheet.type(7, 12);
    const int fields = between(sheet.random, 2, 9);
    const int line = sheet.thickness();
    // Each field takes two lines, and the third is kept for the gap after the form.
    for (int field = 0; field < fields && sheet.y + 3 * type.lineHeight() < sheet.bottom; ++field) {
        // Half an em lower than in a paragraph, to make room for boxes that rise above the text.
        const int baseline = sheet.y + type.pixels * 3 / 2;
        std::string label = word(sheet.random);
        if (chance(sheet.random, 0.5)) label += " " + word(sheet.random);
        const int x = sheet.left + draw_text(sheet.page, type, sheet.left, baseline, label + ":") + type.pixels / 2;
        switch (sheet.random() % 4) {
            case 0:
                sheet.rule(x, baseline + type.pixels / 5, sheet.right, baseline + type.pixels / 5, line);
                break;
            case 1:
                sheet.box(x, baseline - type.pixels * 5 / 4, sheet.right - x, type.pixels * 7 / 4, line);
                break;
            case 2: {
                // Cells are 0.9 to 1.4 em wide: 24 to 37 pixels for an em of 27.
                const int cell = type.pixels * between(sheet.random, 9, 14) / 10;
                // The limit is drawn anew for each cell. Four cells are certain if the width
                // allows, and from then on each further one is less likely.
                for (int c = 0; x + (c + 1) * cell < sheet.right && c < between(sheet.random, 4, 30); ++c)
                    sheet.box(x + c * cell, baseline - cell, cell, cell * 6 / 5, line);
                break;
            }
            default:
                // The limit is drawn anew here too, from 2 to 5 boxes.
                for (int c = 0, at = x; c < between(sheet.random, 2, 5); ++c) {
                    const int side = type.pixels * 3 / 4;
                    sheet.box(at, baseline - side, side, side, line);
                    if (chance(sheet.random, 0.4)) draw_text(sheet.page, type, at + side / 6, baseline, "X");
                    at += side * 2;
                    at += draw_text(sheet.page, type, at, baseline, word(sheet.random)) + type.pixels;
                    // Tested after the label is drawn, so a long label may run past the margin;
                    // draw_text() cuts it at the edge of the page.
                    if (at > sheet.right - 4 * side) break;
                }
        }
        sheet.y += type.lineHeight() * 2;
    }
    sheet.y += type.lineHeight();
}

// Contents with dot leaders, separators drawn with characters, and lists.
void leaders(Sheet& sheet) {
    const Type type = sheet.type(7, 12);
    constexpr std::array<std::string_view, 8> kFillers = {".", "-", "_", "=", "|", "*", "I", "l"};
    const std::string_view filler = pick(sheet.random, kFillers);
    const int lines = between(sheet.random, 2, 12);
    for (int line = 0; line < lines && sheet.y + type.lineHeight() < sheet.bottom; ++line) {
        const int baseline = sheet.y + type.pixels;
        const std::string label = word(sheet.random) + " " + word(sheet.random);
        int x = sheet.left + draw_text(sheet.page, type, sheet.left, baseline, label);
        const std::string number = std::to_string(between(sheet.random, 1, 400));
        // The number is measured first, so that it ends exactly at the right margin.
        const int end = sheet.right - text_width(type, number);
        // In half of the blocks' lines a space follows each filler. The lower bound of 1 keeps the
        // loop below moving.
        const int step =
            std::max(1, text_width(type, filler) + (chance(sheet.random, 0.5) ? text_width(type, " ") : 0));
        // Starts one step after the label and stops more than a step before the number. A label
        // that reaches that far gets no fillers.
        for (x += step; x + step < end; x += step) draw_text(sheet.page, type, x, baseline, filler);
        draw_text(sheet.page, type, end, baseline, number);
        sheet.y += type.lineHeight();
    }
    sheet.y += type.lineHeight();
}

std::string describe(const Sheet& sheet, bool grey, double skew, double blur, double noise) {
    char text[128];
    std::snprintf(text, sizeof text, "%d dpi %s, skew %.2f, blur %.2f, noise %.1f;", sheet.dpi,
                  grey ? "grey" : "bilevel", skew, blur, noise);
    std::string description = text;
    for (const std::string& font : sheet.fonts) description += " " + font + ",";
    // Takes off the comma after the last font, or the semicolon if no font was used.
    description.pop_back();
    return description;
}

}  // namespace

TextPage draw_text_page(uint32_t seed, int index) {
    // Unsigned arithmetic wraps, so any seed is accepted. Pages of one seed get different
    // generators: seed 1 with index 2 starts from 1000005.
    Random random(seed * 1000003u + static_cast<uint32_t>(index));
    const int dpi = chance(random, 0.5) ? 200 : 300;
    const int width = static_cast<int>(kA4Width * dpi), height = static_cast<int>(kA4Height * dpi);
    // Margins of 0.5 to 1.2 inches: 100 to 240 pixels at 200 dpi.
    const int margin = dpi * between(random, 5, 12) / 10;
    Sheet sheet{.page = Image(width, height),
                .random = random,
                .left = margin,
                .right = width - margin,
                .bottom = height - margin,
                .y = margin,
                .dpi = dpi};
    // No block begins in the last half inch of the text area.
    while (sheet.y < sheet.bottom - dpi / 2) {
        // Out of 100 blocks, on average 10 are headings, 35 paragraphs, 25 tables, 20 forms and 10
        // leaders.
        const int kind = between(random, 0, 99);
        if (kind < 10)
            paragraph(sheet, true);
        else if (kind < 45)
            paragraph(sheet, false);
        else if (kind < 70)
            table(sheet);
        else if (kind < 90)
            form(sheet);
        else
            leaders(sheet);
    }

    const bool grey = chance(random, 0.5);
    const double skew = chance(random, 0.5) ? 0 : uniform(random, -3, 3);
    // Scaled with the resolution, so that the blur is equally wide on paper: 1.4 pixels at 200 dpi
    // are 2.1 at 300.
    const double blur = chance(random, 0.5) ? 0 : uniform(random, 0.4, 1.4) * dpi / 200;
    const double noise = uniform(random, 0, 8);
    // Ink and paper stay at least 145 grey levels apart.
    const auto ink = static_cast<uint8_t>(between(random, 0, 70)),
               paper = static_cast<uint8_t>(between(random, 215, 255));
    Image page = sheet.page.faded(ink, paper);
    // Turned after fading, so the corners that the turn adds are white even where the paper is
    // grey. The page grows to hold the turned sheet.
    if (skew != 0) page = page.rotated(skew);
    // Noise comes after the blur, which would otherwise smooth it away. Its seed is drawn from the
    // page's generator, so it is repeated along with the page.
    page = page.blurred(blur).noisy(noise, random());
    TextPage result{.description = describe(sheet, grey, skew, blur, noise)};
    if (grey) {
        result.image = std::move(page);
    } else {
        // Halfway between ink and paper, give or take 20: ink 20 and paper 240 give a level from
        // 110 to 150. Even at the narrowest gap the level lies between the two.
        result.image = page.thresholded(static_cast<uint8_t>((ink + paper) / 2 + between(random, -20, 20)));
        result.depth = Depth::kBlackAndWhite;
    }
    return result;
}

}  // namespace vemrak::test
