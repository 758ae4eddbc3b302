/*
 * scan [SETTINGS.xml] FILE...
 *
 * Prints one line for each barcode: file, page, type, value and rectangle (left,top,right,bottom), separated by tabs.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vemrak/barcode.h>

/* The common linear symbologies are on by default. MaxBarcodesPerPage 0 asks for all the barcodes of a page. */
static const char kSettings[] =
    "<ReadUPCA>1</><ReadCode93>1</><ReadDatabar>1</><ReadPDF417>1</><ReadDataMatrix>1</><ReadQRCode>1</>"
    "<MaxBarcodesPerPage>0</>";

/* Looks only at what follows the last dot: "a.xml.tif" is an image, and so are a name without a
   dot and "a.Xml", as just the two spellings below match. */
static int is_settings_file(const char* path) {
    const char* extension = strrchr(path, '.');
    return extension && (strcmp(extension, ".xml") == 0 || strcmp(extension, ".XML") == 0);
}

/* A value may hold tabs and line breaks, which would break its line. */
static void print_escaped(const char* text) {
    for (; *text; ++text) {
        /* Where char is signed, a byte of 0x80 or more would be negative, fall below ' ' and be
           escaped. As unsigned it is printed unchanged, while a tab becomes \x09. */
        const unsigned char byte = (unsigned char)*text;
        if (byte < ' ') {
            printf("\\x%02X", byte);
        } else {
            putchar(byte);
        }
    }
}

/* The index must be from 1 to the scan's count: outside that range the call leaves the four
   coordinates unset, and they would be printed so. */
static void print_barcode(VemrakSession session, const char* path, int index) {
    int left, top, right, bottom;
    const int page = mtGetBarStringPos(session, index, &left, &top, &right, &bottom);
    printf("%s\t%d\t%s\t", path, page, mtGetBarStringType(session, index));
    print_escaped(mtGetBarString(session, index));
    printf("\t%d,%d,%d,%d\n", left, top, right, bottom);
}

static const char* describe_failure(int32_t error) {
    switch (error) {
        case VEMRAK_ERROR_LAYOUT:
            return "the image is too large, or keeps its colours in separate planes";
        case VEMRAK_ERROR_OUT_OF_MEMORY:
            return "out of memory";
        case VEMRAK_ERROR_PDFIUM_MISSING:
            return "PDFium is needed to read PDF files, and was not found";
        case VEMRAK_ERROR_PDF_DOCUMENT:
            return "the PDF file is missing, damaged or protected by a password";
        default:
            return "the file is missing, damaged or not an image";
    }
}

/* Returns 0 when the file cannot be read. */
static int scan_file(VemrakSession session, const char* path) {
    const int count = mtScanBarCode(session, path);
    /* Needed beside a good count too, since a scan that ran out of time still returns what it had
       found. */
    const int32_t error = mtGetLastError(session);
    if (count < 0) {
        fprintf(stderr, "%s: cannot be read: %s\n", path, describe_failure(error));
        return 0;
    }
    for (int index = 1; index <= count; ++index) print_barcode(session, path, index);
    /* Running out of time only warns: the file counts as read and does not change the exit status. */
    if (error == VEMRAK_ERROR_TIME_OUT) fprintf(stderr, "%s: time ran out; there may be more barcodes\n", path);
    return 1;
}

/* Settings are chosen and loaded before the first scan, so a settings file applies to all images
   wherever it stands among the arguments. Of several, the last wins, and it replaces the built-in
   text rather than adding to it. */
static int scan_files(VemrakSession session, char** arguments) {
    const char* settings = kSettings;
    for (char** argument = arguments; *argument; ++argument) {
        if (is_settings_file(*argument)) settings = *argument;
    }
    /* The 1 keeps the library from showing its own reason, which leaves the message below as the
       only one. */
    if (!mtLoadXMLSettings(session, settings, 1)) {
        fprintf(stderr, "%s: the settings cannot be loaded\n", settings);
        return 0;
    }

    int allRead = 1;
    for (char** argument = arguments; *argument; ++argument) {
        /* Unlike &&, &= still calls scan_file after a failure, so one bad file does not keep the
           rest from being scanned; the result stays 0. */
        if (!is_settings_file(*argument)) allRead &= scan_file(session, *argument);
    }
    return allRead;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: scan [SETTINGS.xml] FILE...\n");
        return EXIT_FAILURE;
    }
    VemrakSession session = mtCreateBarcodeInstance();
    if (!session) {
        fprintf(stderr, "out of memory\n");
        return EXIT_FAILURE;
    }
    const int allRead = scan_files(session, argv + 1);
    mtDestroyBarcodeInstance(session);
    return allRead ? EXIT_SUCCESS : EXIT_FAILURE;
}
