/*
 * Gives a target directory the description of the source's current one, before any pixels are
 * copied. Tables pair each tag with the form in which libtiff passes its value, and one function
 * copies by that form. The order counts: sizes and compression come first because later tags are
 * read in their light, and the strip or tile layout comes last because its defaults depend on
 * them. The source handle is changed too, so that JPEG pages decode to RGB. The result says
 * whether the target took the compression; a tag that cannot be copied is passed over.
 */
#include "input/split/tiff_tags.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace vemrak {
namespace {

// JPEG pages are decoded and compressed again at this quality, on libtiff's scale up to 100,
// whatever quality the source was made with.
constexpr int kJpegQuality = 75;

// How libtiff hands a tag's value over.
enum class TagType { kShort, kTwoShorts, kLong, kFloat, kDouble, kPointer, kShortList, kByteList, kThreeTables };

// `type` must match what libtiff expects for `id`. TIFFGetField is variadic, so the compiler
// cannot check it: a 32-bit tag listed as kShort would be written into a two-byte variable.
struct Tag {
    uint32_t id;
    TagType type;
};

using enum TagType;

// These go first because libtiff sizes other tags by them: with 8 bits per sample, it takes 256
// entries from each colour map table.
constexpr Tag kSizeTags[] = {
    {TIFFTAG_IMAGEWIDTH, kLong},       {TIFFTAG_IMAGELENGTH, kLong},   {TIFFTAG_BITSPERSAMPLE, kShort},
    {TIFFTAG_SAMPLESPERPIXEL, kShort}, {TIFFTAG_PLANARCONFIG, kShort}, {TIFFTAG_FILLORDER, kShort},
};

constexpr Tag kDescriptiveTags[] = {
    {TIFFTAG_SUBFILETYPE, kLong},
    {TIFFTAG_THRESHHOLDING, kShort},
    {TIFFTAG_DOCUMENTNAME, kPointer},
    {TIFFTAG_IMAGEDESCRIPTION, kPointer},
    {TIFFTAG_MAKE, kPointer},
    {TIFFTAG_MODEL, kPointer},
    {TIFFTAG_MINSAMPLEVALUE, kShort},
    {TIFFTAG_MAXSAMPLEVALUE, kShort},
    {TIFFTAG_XRESOLUTION, kFloat},
    {TIFFTAG_YRESOLUTION, kFloat},
    {TIFFTAG_PAGENAME, kPointer},
    {TIFFTAG_XPOSITION, kFloat},
    {TIFFTAG_YPOSITION, kFloat},
    {TIFFTAG_RESOLUTIONUNIT, kShort},
    {TIFFTAG_SOFTWARE, kPointer},
    {TIFFTAG_DATETIME, kPointer},
    {TIFFTAG_ARTIST, kPointer},
    {TIFFTAG_HOSTCOMPUTER, kPointer},
    {TIFFTAG_WHITEPOINT, kPointer},
    {TIFFTAG_PRIMARYCHROMATICITIES, kPointer},
    {TIFFTAG_HALFTONEHINTS, kTwoShorts},
    {TIFFTAG_INKSET, kShort},
    {TIFFTAG_DOTRANGE, kTwoShorts},
    {TIFFTAG_TARGETPRINTER, kPointer},
    {TIFFTAG_SAMPLEFORMAT, kShort},
    {TIFFTAG_YCBCRCOEFFICIENTS, kPointer},
    {TIFFTAG_YCBCRSUBSAMPLING, kTwoShorts},
    {TIFFTAG_YCBCRPOSITIONING, kShort},
    {TIFFTAG_REFERENCEBLACKWHITE, kPointer},
    {TIFFTAG_EXTRASAMPLES, kShortList},
    {TIFFTAG_SMINSAMPLEVALUE, kDouble},
    {TIFFTAG_SMAXSAMPLEVALUE, kDouble},
    {TIFFTAG_STONITS, kDouble},
    {TIFFTAG_COLORMAP, kThreeTables},
    {TIFFTAG_ICCPROFILE, kByteList},
};

constexpr Tag kFaxQualityTags[] = {
    {TIFFTAG_BADFAXLINES, kLong}, {TIFFTAG_CLEANFAXDATA, kShort}, {TIFFTAG_CONSECUTIVEBADFAXLINES, kLong}};

constexpr Tag kFaxReceptionTags[] = {
    {TIFFTAG_FAXRECVPARAMS, kLong}, {TIFFTAG_FAXRECVTIME, kLong}, {TIFFTAG_FAXSUBADDRESS, kPointer}};

// The parameters are the storage: the getter fills them through their addresses and the setter
// receives the results, so the argument types alone select the form. A tag that the source lacks
// leaves the target untouched. Pointers lead into the source's directory, and libtiff copies what
// they point to when the tag is set.
template <typename... Values>
void copy_values(TIFF* source, TIFF* target, uint32_t tag, Values... values) {
    if (TIFFGetField(source, tag, &values...)) TIFFSetField(target, tag, values...);
}

void tifCopyTag(TIFF* source, TIFF* target, Tag tag) {
    // Starts as null so that a table which libtiff does not fill in is passed on as null, not as a
    // stray address.
    void* const pointer = nullptr;
    switch (tag.type) {
        case kShort:
            return copy_values(source, target, tag.id, uint16_t{});
        case kTwoShorts:
            return copy_values(source, target, tag.id, uint16_t{}, uint16_t{});
        case kLong:
            return copy_values(source, target, tag.id, uint32_t{});
        case kFloat:
            return copy_values(source, target, tag.id, float{});
        case kDouble:
            return copy_values(source, target, tag.id, double{});
        case kPointer:
            return copy_values(source, target, tag.id, pointer);
        // The two list forms differ in the width of the count before the pointer: 16 bits here, 32
        // bits for kByteList.
        case kShortList:
            return copy_values(source, target, tag.id, uint16_t{}, pointer);
        case kByteList:
            return copy_values(source, target, tag.id, uint32_t{}, pointer);
        case kThreeTables:
            return copy_values(source, target, tag.id, pointer, pointer, pointer);
    }
}

void copy_tags(TIFF* source, TIFF* target, std::span<const Tag> tags) {
    for (const Tag& tag : tags) tifCopyTag(source, target, tag);
}

void copy_photometric(TIFF* source, TIFF* target, uint16_t compression) {
    const auto samples = tiff_field<uint16_t>(source, TIFFTAG_SAMPLESPERPIXEL);
    // libtiff converts between RGB and YCbCr only when the three samples of a pixel stand together.
    const bool plainRgb = tiff_field<uint16_t>(source, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_RGB && samples == 3 &&
                          tiff_field<uint16_t>(source, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_CONTIG;
    // YCbCr usually compresses better than RGB. The pixels are still handed over as RGB, and the
    // codec converts them because copy_codec_tags sets JPEGCOLORMODE_RGB.
    if (compression == COMPRESSION_JPEG && plainRgb) {
        TIFFSetField(target, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    } else if (compression == COMPRESSION_SGILOG || compression == COMPRESSION_SGILOG24) {
        // The SGILOG codecs take just these colour spaces: luminance alone for one sample,
        // luminance with colour otherwise.
        TIFFSetField(target, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_LOGL : PHOTOMETRIC_LOGLUV);
    } else {
        tifCopyTag(source, target, {TIFFTAG_PHOTOMETRIC, kShort});
    }
}

// libtiff knows these tags only once their codec is in place, so the target's compression must
// already be set.
void copy_codec_tags(TIFF* source, TIFF* target, uint16_t compression) {
    switch (compression) {
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
            // The options say how the fax data is coded, for instance in one or two dimensions. A
            // strip that is copied undecoded can be read in the target only if they match; the
            // predictor below matters to LZW and Deflate in the same way.
            tifCopyTag(source, target,
                       {compression == COMPRESSION_CCITTFAX3 ? uint32_t{TIFFTAG_T4OPTIONS} : TIFFTAG_T6OPTIONS, kLong});
            copy_tags(source, target, kFaxQualityTags);
            copy_tags(source, target, kFaxReceptionTags);
            break;
        case COMPRESSION_JBIG:
            copy_tags(source, target, kFaxReceptionTags);
            tifCopyTag(source, target, {TIFFTAG_FAXDCS, kPointer});
            break;
        case COMPRESSION_LZW:
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            tifCopyTag(source, target, {TIFFTAG_PREDICTOR, kShort});
            break;
        case COMPRESSION_JPEG:
            TIFFSetField(target, TIFFTAG_JPEGQUALITY, kJpegQuality);
            // Matches the mode set on the source in copy_tiff_tags, so both ends exchange RGB.
            // Neither of these two settings is stored in the file.
            TIFFSetField(target, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            break;
    }
}

// Orientations that begin at the left are kept. Those that begin at the right become bottom-left
// or top-left, with a warning: ORIENTATION_BOTRIGHT gives ORIENTATION_BOTLEFT. An unknown value
// gives top-left.
uint16_t target_orientation(TIFF* source) {
    switch (const auto orientation = tiff_field<uint16_t>(source, TIFFTAG_ORIENTATION)) {
        case ORIENTATION_TOPLEFT:
        case ORIENTATION_BOTLEFT:
        case ORIENTATION_LEFTTOP:
        case ORIENTATION_LEFTBOT:
            return orientation;
        case ORIENTATION_BOTRIGHT:
        case ORIENTATION_RIGHTBOT:
            TIFFWarning(TIFFFileName(source), "using bottom-left orientation");
            return ORIENTATION_BOTLEFT;
        default:
            TIFFWarning(TIFFFileName(source), "using top-left orientation");
            return ORIENTATION_TOPLEFT;
    }
}

void copy_ink_names(TIFF* source, TIFF* target) {
    uint16_t inks = 0;
    const char* names = nullptr;
    if (!TIFFGetField(source, TIFFTAG_NUMBEROFINKS, &inks)) return;
    TIFFSetField(target, TIFFTAG_NUMBEROFINKS, inks);
    if (!TIFFGetField(source, TIFFTAG_INKNAMES, &names)) return;
    size_t length = 0;
    // The names stand one after another, each with its terminating zero, and libtiff wants the
    // length of the whole run. "Cyan" and "Magenta" give 5 + 8 = 13.
    for (int ink = 0; ink < inks; ++ink) length += std::strlen(names + length) + 1;
    TIFFSetField(target, TIFFTAG_INKNAMES, static_cast<int>(length), names);
}

void copy_tile_size(TIFF* source, TIFF* target) {
    auto width = tiff_field<uint32_t>(source, TIFFTAG_TILEWIDTH);
    auto length = tiff_field<uint32_t>(source, TIFFTAG_TILELENGTH);
    // Rounds each side up to a multiple of 16, as libtiff demands for writing: 100 by 100 becomes
    // 112 by 112. The copier notices the difference and rearranges the pixels.
    TIFFDefaultTileSize(target, &width, &length);
    TIFFSetField(target, TIFFTAG_TILEWIDTH, width);
    TIFFSetField(target, TIFFTAG_TILELENGTH, length);
}

void copy_strip_size(TIFF* source, TIFF* target) {
    const auto length = tiff_field<uint32_t>(source, TIFFTAG_IMAGELENGTH);
    uint32_t rows = 0;
    TIFFGetField(source, TIFFTAG_ROWSPERSTRIP, &rows);
    // The codec picks a size when the source has none. JPEG also rounds it up to whole blocks, which are taller in
    // subsampled YCbCr than they were in RGB.
    rows = TIFFDefaultStripSize(target, std::min(rows, length));
    // Rounding up can pass the end of the page: 18 rows of a 20-row page become 32 with blocks 16
    // rows tall, and are cut to 20. Where the result differs from the source's strips, the copier
    // goes row by row.
    TIFFSetField(target, TIFFTAG_ROWSPERSTRIP, std::min(rows, length));
}

}  // namespace

bool copy_tiff_tags(TIFF* source, TIFF* target) {
    auto compression = tiff_field<uint16_t>(source, TIFFTAG_COMPRESSION);
    // Changes how the open source decodes, not its file. It has to precede the pixel copy, whose
    // buffer sizes follow from the decoded form.
    if (compression == COMPRESSION_JPEG) TIFFSetField(source, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    // libtiff reads old-style JPEG but does not write it, so such a page becomes ordinary JPEG.
    if (compression == COMPRESSION_OJPEG) compression = COMPRESSION_JPEG;

    copy_tags(source, target, kSizeTags);
    // A refusal does not end the copying of tags: the caller still writes the directory, and the
    // page needs its description even without pixels.
    const bool hasCodec = TIFFSetField(target, TIFFTAG_COMPRESSION, compression);
    copy_photometric(source, target, compression);
    TIFFSetField(target, TIFFTAG_ORIENTATION, target_orientation(source));
    if (hasCodec) copy_codec_tags(source, target, compression);
    copy_tags(source, target, kDescriptiveTags);
    // Comes after the descriptive tags, since libtiff works out the number of transfer tables from
    // the samples less the extra samples.
    if (tiff_field<uint16_t>(source, TIFFTAG_SAMPLESPERPIXEL) <= 4) {
        tifCopyTag(source, target, {TIFFTAG_TRANSFERFUNCTION, kThreeTables});
    }
    copy_ink_names(source, target);
    if (uint16_t page, pages; TIFFGetField(source, TIFFTAG_PAGENUMBER, &page, &pages)) {
        // The source's numbering does not hold in a file with a part of its pages. In TIFF a total
        // of 0 means that the total is not known.
        TIFFSetField(target, TIFFTAG_PAGENUMBER, 0, 0);
    }
    (TIFFIsTiled(source) ? copy_tile_size : copy_strip_size)(source, target);
    return hasCodec;
}

}  // namespace vemrak
