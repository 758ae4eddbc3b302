/*
 * The number and the named accessors of every setting. This is a part of <vemrak/barcode.h>, which explains their use
 * under "Settings": include that.
 */
#ifndef VEMRAK_BARCODE_H
#error "Include <vemrak/barcode.h>"
#endif

/* clang-format off */
/* Generated from engine/settings_list.h by scripts/generate_settings.py. */
enum VemrakProperty {
    /* -- Symbologies -- */

    /* Read Codabar. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadCodabar = 34,
    /* Read Code 128 and GS1-128. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadCode128 = 23,
    /* Read short Code 128: two or three digit pairs without a start character. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadShortCode128 = 56,
    /* Read Interleaved 2 of 5. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadCode25 = 24,
    /* Read the non-interleaved 2 of 5 codes: Industrial, IATA, Matrix and Datalogic. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadCode25ni = 37,
    /* Read Code 39. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadCode39 = 16,
    /* Read Code 93. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadCode93 = 76,
    /* Read GS1 DataBar, in the variants that DatabarOptions selects. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadDatabar = 69,
    /* Read DataMatrix (ECC200). [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadDataMatrix = 65,
    /* Read EAN-8. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadEAN8 = 18,
    /* Read EAN-13, and with it UPC-A as an EAN-13 that begins with 0. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadEAN13 = 17,
    /* Append the 2- or 5-digit supplement of an EAN or UPC symbol to its value. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadEAN13Supplemental = 137,
    /* Read MicroPDF417. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadMicroPDF417 = 57,
    /* Read Patch codes. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadPatchCodes = 27,
    /* Read PDF417. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadPDF417 = 47,
    /* Read QR Code. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadQRCode = 83,
    /* Read UPC-A, and report it as such rather than as EAN-13. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadUPCA = 19,
    /* Read UPC-E. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ReadUPCE = 20,

    /* -- How many barcodes, and where -- */

    /* 0 ends the scan at the first barcode of the document. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_MultipleRead = 6,
    /* Leave a page once it has given this many barcodes; 0 looks for all of them. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_MaxBarcodesPerPage = 105,
    /* Limit the block to this page, counted from 1; 0 is every page. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_PageNo = 13,
    /*
     * Reading directions, added up: 1 left to right, 4 right to left, 2 and 8 the two vertical ones. [16 bits, per
     * block, default 15]
     */
    VEMRAK_PROPERTY_ScanDirection = 28,
    /* Setting 0, 1, 2 or 3 sets ScanDirection to 1, 2, 4 or 8. [16 bits, default 0] */
    VEMRAK_PROPERTY_Rotation = 7,
    /*
     * The part of each page to scan: left, top, right, bottom. A left of -1 is the whole page. [4 x 32 bits, default
     * -1, -1, -1, -1]
     */
    VEMRAK_PROPERTY_ScanRect = 26,
    /* The unit of ScanRect: 0 pixels, 1 percent of the page. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ScanRectMode = 39,
    /* Scan from the top of the page down, not from the bottom up. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_BarcodesAtTopOfPage = 106,
    /* Read every n-th line. The lines that follow a hit are all read. [32 bits, per block, default 1] */
    VEMRAK_PROPERTY_LineJump = 3,
    /* When one barcode a page is wanted, first try a few widely spaced lines. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_UseFastScan = 107,
    /* Distance between the lines of the fast scan. [16 bits, per block, default 25] */
    VEMRAK_PROPERTY_FastScanLineJump = 108,

    /* -- Time and threads -- */

    /* Milliseconds after which a scan gives up; 0 is no limit. [32 bits, per block, default 5000] */
    VEMRAK_PROPERTY_TimeOut = 102,
    /*
     * The share of TimeOut, in percent, after which the search for 2-D symbols gives up. [16 bits, per block, default
     * 80]
     */
    VEMRAK_PROPERTY_TwoDTimeOutPcnt = 109,
    /* Count the time spent on loading a page towards TimeOut. [16 bits, default 0] */
    VEMRAK_PROPERTY_UsePrePageLoadTimer = 160,
    /* Read only: whether the last scan ran into TimeOut. [16 bits, default 0] */
    VEMRAK_PROPERTY_TimeOutOccurred = 104,
    /* Most threads a scan may use, up to 16; 0 is one for each processor. [16 bits, default 4] */
    VEMRAK_PROPERTY_MaxThreads = 116,
    /* Keep the bar widths of lines that readers look at more than once. [16 bits, default 1] */
    VEMRAK_PROPERTY_UseRunCache = 74,

    /* -- Which values are accepted -- */

    /* Shortest linear value, in characters. [16 bits, per block, default 4] */
    VEMRAK_PROPERTY_MinLength = 31,
    /* Shortest 2-D value, in bytes. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_Min2DLength = 155,
    /* Longest value. [16 bits, per block, default 9999] */
    VEMRAK_PROPERTY_MaxLength = 32,
    /* Shortest short Code 128 value. [16 bits, per block, default 2] */
    VEMRAK_PROPERTY_ShortCode128MinLength = 62,
    /* Accept only values that consist of digits. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ReadNumeric = 44,
    /*
     * A POSIX extended regular expression that values must match, in any letter case. Empty accepts all. [text, per
     * block, default empty]
     */
    VEMRAK_PROPERTY_Pattern = 45,
    /* 0 reports barcodes of equal type and value only once. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_AllowDuplicateValues = 38,
    /* Distance, in 1/300 inch, below which two equal readings are one barcode. [16 bits, per block, default 180] */
    VEMRAK_PROPERTY_MinSeparation = 40,
    /* Number of lines that must agree before a linear value is accepted outright. [16 bits, per block, default 5] */
    VEMRAK_PROPERTY_PrefOccurrence = 8,
    /*
     * Number of lines that is enough for the best reading of a page that gave nothing else. [16 bits, per block,
     * default 2]
     */
    VEMRAK_PROPERTY_MinOccurrence = 4,
    /*
     * In choosing that best reading, favour long values and distrust short 2 of 5 and Codabar ones. [16 bits, per
     * block, default 1]
     */
    VEMRAK_PROPERTY_WeightLongerBarcodes = 50,
    /* A 2 of 5 value shorter than this always needs PrefOccurrence lines. [16 bits, per block, default 7] */
    VEMRAK_PROPERTY_Code25MinOccurrenceLength = 49,
    /* Number of lines that must agree on a Patch code. [16 bits, per block, default 30] */
    VEMRAK_PROPERTY_PatchCodeMinOccurrence = 64,
    /*
     * Drop a weak reading that is more than this many rows high for each line that read it; 0 drops none. [16 bits,
     * default 100]
     */
    VEMRAK_PROPERTY_MaxHitHeightRatio = 142,
    /*
     * Report symbols seen but not decoded as UNREAD, added up: 1 linear, 4 QR Code, 8 PDF417. Any value but 0 includes
     * DataMatrix. [16 bits, per block, default 0]
     */
    VEMRAK_PROPERTY_ReportUnreadBarcodes = 101,
    /* Least height, in pixels, of the bars of an unread linear symbol. [16 bits, default 30] */
    VEMRAK_PROPERTY_Unread1DMinHeight = 140,
    /* Least number of dark lines in an unread linear symbol. [16 bits, default 16] */
    VEMRAK_PROPERTY_Unread1DMinBars = 141,

    /* -- How results are given -- */

    /*
     * The form of 2-D values: 0 ISO 8859-1, 1 quoted-printable, 2 numeric character references, 3 UTF-8. [16 bits, per
     * block, default 3]
     */
    VEMRAK_PROPERTY_Encoding = 52,
    /*
     * What quoted-printable escapes stand for: 0 ISO 8859-1 characters, 1 UTF-8 bytes. [16 bits, per block, default 0]
     */
    VEMRAK_PROPERTY_QuotedPrintableCharSet = 84,
    /* Keep the check character in EAN, UPC, Code 39 and 2 of 5 values. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ShowCheckDigit = 21,
    /* Append an at sign and the coordinates of three corners to QR Code and DataMatrix values. [16 bits, default 0] */
    VEMRAK_PROPERTY_Show2DCornersInResults = 144,
    /* The unit of reported rectangles: 0 pixels, 1 percent of the page. [16 bits, default 0] */
    VEMRAK_PROPERTY_RectUnits = 147,
    /* Report the rows of a stretched fax page as they were scanned, not as the file holds them. [16 bits, default 0] */
    VEMRAK_PROPERTY_UseScaledFaxCoords = 82,
    /*
     * Write only: the least height, in pixels, against which the quality score measures a linear symbol's hits. [16
     * bits, default 30]
     */
    VEMRAK_PROPERTY_QualityMinHeight = 130,
    /*
     * Write only: the quality, in percent, of a linear symbol read by just PrefOccurrence lines. [16 bits, default 20]
     */
    VEMRAK_PROPERTY_QualityPrefOccurrencePercent = 131,
    /* List the blank pages of a document. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_IndexBlankPages = 151,
    /* A page whose pixels deviate less than this is blank. [16 bits, per block, default 7] */
    VEMRAK_PROPERTY_BlankPageStandardDeviation = 152,
    /* Border, in pixels, that the test for a blank page ignores. [16 bits, per block, default 100] */
    VEMRAK_PROPERTY_BlankPageMargin = 153,

    /* -- Image preparation -- */

    /* Dots per inch of a bitmap that the caller hands over. [16 bits, default 200] */
    VEMRAK_PROPERTY_BitmapResolution = 61,
    /*
     * Polarity of a bitmap that the caller hands over. With 0, a set bit of a 1-bit image is black; other values invert
     * it. [16 bits, default 0]
     */
    VEMRAK_PROPERTY_Photometric = 60,
    /* Invert each page, for light bars on a dark ground. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_NegativeImage = 154,
    /*
     * The grey level, 1 to 255, that divides dark from light; 0 finds it for each page or line. [16 bits, per block,
     * default 0]
     */
    VEMRAK_PROPERTY_ColorThreshold = 25,
    /*
     * Effort on grey and colour pages: 0 makes them black and white first, 1 to 5 try ever more thresholds on each
     * line. [16 bits, per block, default 2]
     */
    VEMRAK_PROPERTY_ColorProcessingLevel = 68,
    /*
     * Number of pieces of a grey line that each get a threshold of their own; at least 1. [16 bits, per block, default
     * 1]
     */
    VEMRAK_PROPERTY_ColorChunks = 72,
    /*
     * Least difference between the darkest and lightest grey of a line that holds bars. [16 bits, per block, default
     * 30]
     */
    VEMRAK_PROPERTY_MinThresholdDiff = 111,
    /* Least step in grey that counts as the edge of a bar. [16 bits, per block, default 20] */
    VEMRAK_PROPERTY_EdgeThreshold = 148,
    /* Gamma in percent; 100 changes nothing. [16 bits, per block, default 100] */
    VEMRAK_PROPERTY_GammaCorrection = 53,
    /* Contrast applied when a page is made grey, -255 to 255. [32 bits, per block, default 0] */
    VEMRAK_PROPERTY_Contrast = 169,
    /* Added to the first byte of each colour pixel when it is made grey. [32 bits, per block, default 0] */
    VEMRAK_PROPERTY_RedChannel = 166,
    /* Added to the second byte of each colour pixel when it is made grey. [32 bits, per block, default 0] */
    VEMRAK_PROPERTY_GreenChannel = 168,
    /* Added to the third byte of each colour pixel when it is made grey. [32 bits, per block, default 0] */
    VEMRAK_PROPERTY_BlueChannel = 167,
    /* Smooth each page with a 3 by 3 filter. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_MedianFilter = 48,
    /* Number of times that filter runs. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_MedianFilterLevel = 85,
    /* How many of nine 1-bit pixels must be black for the filter to give black. [16 bits, per block, default 5] */
    VEMRAK_PROPERTY_MedianFilterBias = 113,
    /*
     * Remove black marks shorter than this many pixels from 1-bit pages; 0 removes none. [16 bits, per block, default
     * 0]
     */
    VEMRAK_PROPERTY_NoiseReduction = 10,
    /* Let NoiseReduction fill white specks as well. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_Despeckle = 9,
    /* Make each line from three lines, three pixels apart. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_UseOverSampling = 29,
    /* A space narrower than this many pixels is dropped ink; 0 decides line by line. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_MinSpaceBarWidth = 46,
    /*
     * Write only: stretch TIFF pages whose two resolutions differ, as those of faxes do. [16 bits, per block, default
     * 1]
     */
    VEMRAK_PROPERTY_RescaleTiffAllowed = 150,

    /* -- Skew -- */

    /*
     * 2 or more finds the angles of a page's content and scans at up to DeskewMode - 1 of them. 1 scans the page as it
     * is; 0 does so along the slanted lines of SkewTolerance. [16 bits, default 2]
     */
    VEMRAK_PROPERTY_DeskewMode = 138,
    /* Scan the page as it is before turning it. [16 bits, default 0] */
    VEMRAK_PROPERTY_DeskewAfterNormalScan = 139,
    /* With DeskewMode 0, go on to scan the page turned to the angles of its content. [16 bits, default 0] */
    VEMRAK_PROPERTY_RotateBy45IfNoBarcode = 122,
    /* With DeskewMode 0, how steep the slanted lines get: 0 (none) to 5. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_SkewTolerance = 36,
    /* Read every n-th slanted line; at least 1. [16 bits, per block, default 9] */
    VEMRAK_PROPERTY_SkewLineJump = 54,
    /* 1 to 5: higher values try fewer of the slopes. [16 bits, per block, default 3] */
    VEMRAK_PROPERTY_SkewSpeed = 73,
    /* Follow a slanted or damaged linear symbol from one line onto its neighbours. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_SkewedLinear = 87,
    /*
     * Number of characters, at least 2, that a neighbouring line must repeat to be followed. [16 bits, per block,
     * default 2]
     */
    VEMRAK_PROPERTY_ResyncChars = 88,
    /* Distance between the neighbouring lines that are tried. [16 bits, per block, default 10] */
    VEMRAK_PROPERTY_ResyncRows = 89,
    /* One more than the least number of neighbouring lines tried on each side. [16 bits, per block, default 3] */
    VEMRAK_PROPERTY_MinResyncs = 90,
    /* Look for DataMatrix symbols that stand at an angle. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_SkewedDatamatrix = 103,

    /* -- Linear symbologies -- */

    /* Least blank margin of a symbol, in pixels; 0 is 1/11 inch. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_QuietZoneSize = 11,
    /*
     * 1 reads Code 39 and Code 128 with the table-driven reader, 0 with readers of their own. [16 bits, per block,
     * default 1]
     */
    VEMRAK_PROPERTY_UseOld1DAlgorithms = 145,
    /* Largest ratio of the widest to the narrowest element in Code 39 and 2 of 5. [16 bits, default 15] */
    VEMRAK_PROPERTY_BiWidthMaxRatio = 143,
    /*
     * Turn the character pairs of full-ASCII Code 39 into the characters they stand for. [16 bits, per block, default
     * 0]
     */
    VEMRAK_PROPERTY_ExtendedCode39 = 41,
    /* Demand the modulo 43 check character of Code 39. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_Code39Checksum = 42,
    /* 0 also reads Code 39 without start and stop characters. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_Code39NeedStartStop = 22,
    /*
     * When not 0, the most that a narrow element of Code 39 may measure, in percent of a wide one. [16 bits, per block,
     * default 0]
     */
    VEMRAK_PROPERTY_Code39MaxRatioPcnt = 121,
    /* How much neighbouring Code 39 characters may differ in width, in percent. [16 bits, per block, default 25] */
    VEMRAK_PROPERTY_Code39PitchVariation = 134,
    /* Guess at Code 39 characters whose bars have merged or split. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_ErrorCorrection = 43,
    /* Relax the checks on element widths and on changes of pitch. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_Code128Lenient = 117,
    /*
     * Effort on Code 128: 1 to 3, of which 3 also follows doubtful starts and close calls. [16 bits, per block, default
     * 2]
     */
    VEMRAK_PROPERTY_Code128SearchLevel = 129,
    /* Decode Code 128 characters by the ratios of their elements. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_UseOldCode128Algorithm = 70,
    /* 1 skips the check character of Code 128; 2 reports symbol values in place of text. [16 bits, default 0] */
    VEMRAK_PROPERTY_Code128DebugMode = 125,
    /* Demand the modulo 10 check digit of 2 of 5. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_Code25Checksum = 51,
    /*
     * How much neighbouring Interleaved 2 of 5 pairs may differ in width, in percent. [16 bits, per block, default 20]
     */
    VEMRAK_PROPERTY_Code25PitchVariation = 133,
    /*
     * When not 0, an Interleaved 2 of 5 value of this many digits needs no stop pattern. [16 bits, per block, default
     * 0]
     */
    VEMRAK_PROPERTY_FixedLengthCode25 = 112,
    /* How much neighbouring Codabar characters may differ in width, in percent. [16 bits, per block, default 20] */
    VEMRAK_PROPERTY_CodabarMaxVariance = 75,
    /*
     * Codabar's start and stop characters: 0 dropped, 1 as a-d and t, n, *, e, 2 those in capitals, 3 both as A-D. [16
     * bits, per block, default 1]
     */
    VEMRAK_PROPERTY_ShowCodabarStartStop = 66,
    /* Expand UPC-E values to their long form. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_ConvertUPCEToEAN13 = 35,
    /*
     * Added up: 2 DataBar, 4 Stacked, 8 Limited, 16 Expanded, 32 Expanded Stacked, 64 demand a quiet zone, 256 name the
     * variant in the type. [16 bits, per block, default 255]
     */
    VEMRAK_PROPERTY_DatabarOptions = 71,

    /* -- QR Code -- */

    /* 2 reads Model 2, 1 reads Model 1, any other value both. [16 bits, per block, default 2] */
    VEMRAK_PROPERTY_QRCodeModel = 165,
    /* Also read light symbols on a dark ground. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_QrCodeReadInverted = 123,
    /*
     * Character sets tried on byte data, in order: 0 UTF-8; 1 Shift_JIS, UTF-8, GBK, Big5; 2 Shift_JIS, UTF-8; 3 Big5,
     * UTF-8; 4 GBK, UTF-8; 5 Shift_JIS, UTF-8, Big5, GBK; 6 Shift_JIS; 7 Big5; 8 GBK. ISO 8859-1 is the last resort. 10
     * gives the codewords in hexadecimal. [16 bits, per block, default 2]
     */
    VEMRAK_PROPERTY_QRCodeByteMode = 146,
    /* Take byte data that is valid UTF-8 for UTF-8. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_QRCodeAutoUTF8 = 100,
    /* Convert Kanji-mode data from Shift_JIS. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_QRCodeKanjiModeConvertUTF8 = 161,
    /*
     * Pages that get a second, filtered scan when they gave nothing, added up: 1 black and white, 2 grey, 4 colour, 8
     * rendered from PDF. [16 bits, default 15]
     */
    VEMRAK_PROPERTY_QRCodeAutoMedianFilter = 126,
    /* The bit of QRCodeAutoMedianFilter for black and white pages. [16 bits, default 1] */
    VEMRAK_PROPERTY_QRCodeBWAutoMedianFilter = 115,
    /* Extra pixels by which the elements of a finder pattern may be off. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_QRCodeFinderTolerance = 86,
    /*
     * Write only: the greatest distance between a symbol's finder patterns, in finder widths. [16 bits, per block,
     * default 8]
     */
    VEMRAK_PROPERTY_QRCodeRatio1 = 159,
    /*
     * Write only: finder patterns that differ by this many pixels mean a symbol seen in perspective; 0 never. [16 bits,
     * per block, default 3]
     */
    VEMRAK_PROPERTY_QRCodeFinderDiffThreshold = 164,

    /* -- DataMatrix -- */

    /* Effort on DataMatrix: 1 to 6, the higher the slower. [16 bits, per block, default 3] */
    VEMRAK_PROPERTY_DataMatrixSearchLevel = 135,
    /* Rectangular sizes read: 0 none, 1 the usual ones, 2 more, 3 all. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_DataMatrixRectangleSupport = 136,
    /* Longest break, in pixels, in the solid edges of a symbol. [16 bits, per block, default 6] */
    VEMRAK_PROPERTY_DataMatrixFinderGapTolerance = 124,
    /*
     * Write only: three numbers from 1 to 99, as in 4,5,5, that say how even the dashed edge must be. [text, per block,
     * default 4,5,5]
     */
    VEMRAK_PROPERTY_DataMatrixParams = 127,
    /* Take data that is valid UTF-8 for UTF-8. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_DataMatrixAutoUTF8 = 120,
    /* Also read symbols made of separate dots. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_DotDataMatrixSupport = 149,
    /* Write only: widen DataMatrixFinderGapTolerance to suit the dots. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_AutoAdjustFinderGapDotDataMatrix = 158,

    /* -- PDF417 -- */

    /* Prefix of values: 0 none, 1 ]L1 with the Macro PDF417 fields, 2 ]L2, 3 ]L0. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_Pdf417ChannelMode = 110,
    /* Double the backslashes of the data in channel mode 1. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_Pdf417MacroEscapeBackslash = 114,
    /* Take data that is valid UTF-8 for UTF-8. [16 bits, per block, default 1] */
    VEMRAK_PROPERTY_Pdf417AutoUTF8 = 119,
    /* Report a dump of a symbol's codewords in place of its value. [16 bits, default 0] */
    VEMRAK_PROPERTY_Pdf417Debug = 63,

    /* -- PDF documents -- */

    /* Dots per inch at which pages are rendered. The named setters ignore 0. [16 bits, default 300] */
    VEMRAK_PROPERTY_PdfDpi = 59,
    /* Scan the image of a page that holds nothing else, without rendering the page. [16 bits, default 1] */
    VEMRAK_PROPERTY_PdfImageOnly = 77,
    /* The password of encrypted documents. [text, default empty] */
    VEMRAK_PROPERTY_PdfPassword = 132,
    /* 1 reads PDF documents with PDFium, 0 with the Debenu library. [16 bits, default 1] */
    VEMRAK_PROPERTY_UsePdfiumDirect = 162,
    /* The PDFium library to load; empty looks in the usual places. [text, default empty] */
    VEMRAK_PROPERTY_PdfiumPath = 163,
    /* 8 lets the library decide the polarity of each page that Debenu delivers. [16 bits, default 15] */
    VEMRAK_PROPERTY_PdfImageExtractOptions = 78,
    /*
     * For Debenu, added up: 8 no direct file access, 16 its PDFium renderer, 32 its own renderer, 64 only direct file
     * access, 128 leave files to PDFium. [16 bits, default 2]
     */
    VEMRAK_PROPERTY_PdfImageRasterOptions = 80,
    /*
     * 1 makes Debenu render in black and white, any other value in colour. The named setters ignore 0. [16 bits,
     * default 8]
     */
    VEMRAK_PROPERTY_PdfBpp = 58,
    /* Megabytes above which Debenu renders a page smaller; 0 sets no limit. [16 bits, default 128] */
    VEMRAK_PROPERTY_PdfMaxMem = 118,
    /*
     * What one thread at a time may do in Debenu: 0 no limit, 1 each rendering call, 2 each whole page. [16 bits,
     * default 2]
     */
    VEMRAK_PROPERTY_PdfLocking = 128,

    /* -- Splitting -- */

    /*
     * Name template of the files into which a scanned document is split: %d is a file's number, %s its barcode. Empty
     * splits nothing. [text, default empty]
     */
    VEMRAK_PROPERTY_TifSplitPath = 14,
    /*
     * A page with a barcode: 0 starts a file, 1 ends one, 2 separates two and is dropped, 3 is a file by itself, 4
     * starts a file if its value is new. 256 + n cuts every n pages. [16 bits, default 0]
     */
    VEMRAK_PROPERTY_TifSplitMode = 33,
    /* Values for pages that have no barcode, as in 2=INVOICE,5=LETTER. [text, default NULL] */
    VEMRAK_PROPERTY_TifSplitValues = 67,

    /* -- Files and diagnostics -- */

    /* 1 takes paths for UTF-8, 0 for the system's narrow encoding. Every session starts with 1. [16 bits, default 0] */
    VEMRAK_PROPERTY_FilePathEncoding = 81,
    /* The file that receives a trace of every step; empty closes it. [text, default empty] */
    VEMRAK_PROPERTY_DebugTraceFile = 12,
    /* Show the errors and warnings of libtiff. [16 bits, default 0] */
    VEMRAK_PROPERTY_ShowTifMessages = 5,

    /* -- Set by the library during a scan -- */

    /* The pages come from the Debenu library. [16 bits, default 0] */
    VEMRAK_PROPERTY_PdfRenderedImage = 79,
    /* The name recorded for the source while PdfRenderedImage is set. [text, default NULL] */
    VEMRAK_PROPERTY_UserFileName = 1003,
    /* Write only: a document is being scanned a page at a time by several threads. [16 bits, default 0] */
    VEMRAK_PROPERTY_PageLoopActive = 1004,
    /* Write only: split files may be written when a scan ends. [16 bits, default 1] */
    VEMRAK_PROPERTY_SplitAllowed = 1005,

    /* -- Accepted, but without effect -- */

    /* Always reads 0. [32 bits, default 0] */
    VEMRAK_PROPERTY_UpperRatio = 1,
    /* Always reads 0. [32 bits, default 0] */
    VEMRAK_PROPERTY_LowerRatio = 2,
    /* Only stored. [16 bits, per block, default 70] */
    VEMRAK_PROPERTY_MaxRectOverlap = 55,
    /* Only stored. [text, default empty] */
    VEMRAK_PROPERTY_gsPath = 156,
    /* Only stored. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_BlockValue1001 = 1001,
    /* Only stored. [16 bits, per block, default 0] */
    VEMRAK_PROPERTY_BlockValue1002 = 1002,
};

VEMRAK_API int16_t mtGetReadCodabar(VemrakSession session);
VEMRAK_API int32_t mtSetReadCodabar(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadCodabar(void);
VEMRAK_API int32_t vkSetReadCodabar(int32_t value);

VEMRAK_API int16_t mtGetReadCode128(VemrakSession session);
VEMRAK_API int32_t mtSetReadCode128(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadCode128(void);
VEMRAK_API int32_t vkSetReadCode128(int32_t value);

VEMRAK_API int16_t mtGetReadShortCode128(VemrakSession session);
VEMRAK_API int32_t mtSetReadShortCode128(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadShortCode128(void);
VEMRAK_API int32_t vkSetReadShortCode128(int32_t value);

VEMRAK_API int16_t mtGetReadCode25(VemrakSession session);
VEMRAK_API int32_t mtSetReadCode25(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadCode25(void);
VEMRAK_API int32_t vkSetReadCode25(int32_t value);

VEMRAK_API int16_t mtGetReadCode25ni(VemrakSession session);
VEMRAK_API int32_t mtSetReadCode25ni(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadCode25ni(void);
VEMRAK_API int32_t vkSetReadCode25ni(int32_t value);

VEMRAK_API int16_t mtGetReadCode39(VemrakSession session);
VEMRAK_API int32_t mtSetReadCode39(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadCode39(void);
VEMRAK_API int32_t vkSetReadCode39(int32_t value);

VEMRAK_API int32_t mtGetReadCode93(VemrakSession session);
VEMRAK_API int32_t mtSetReadCode93(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetReadCode93(void);
VEMRAK_API int32_t vkSetReadCode93(int32_t value);

VEMRAK_API int16_t mtGetReadDatabar(VemrakSession session);
VEMRAK_API int32_t mtSetReadDatabar(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadDatabar(void);
VEMRAK_API int32_t vkSetReadDatabar(int32_t value);

VEMRAK_API int16_t mtGetReadDataMatrix(VemrakSession session);
VEMRAK_API int32_t mtSetReadDataMatrix(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadDataMatrix(void);
VEMRAK_API int32_t vkSetReadDataMatrix(int32_t value);

VEMRAK_API int16_t mtGetReadEAN8(VemrakSession session);
VEMRAK_API int32_t mtSetReadEAN8(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadEAN8(void);
VEMRAK_API int32_t vkSetReadEAN8(int32_t value);

VEMRAK_API int16_t mtGetReadEAN13(VemrakSession session);
VEMRAK_API int32_t mtSetReadEAN13(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadEAN13(void);
VEMRAK_API int32_t vkSetReadEAN13(int32_t value);

VEMRAK_API int32_t mtGetReadEAN13Supplemental(VemrakSession session);
VEMRAK_API int32_t mtSetReadEAN13Supplemental(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetReadEAN13Supplemental(void);
VEMRAK_API int32_t vkSetReadEAN13Supplemental(int32_t value);

VEMRAK_API int16_t mtGetReadMicroPDF417(VemrakSession session);
VEMRAK_API int32_t mtSetReadMicroPDF417(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadMicroPDF417(void);
VEMRAK_API int32_t vkSetReadMicroPDF417(int32_t value);

VEMRAK_API int16_t mtGetReadPatchCodes(VemrakSession session);
VEMRAK_API int32_t mtSetReadPatchCodes(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadPatchCodes(void);
VEMRAK_API int32_t vkSetReadPatchCodes(int32_t value);

VEMRAK_API int16_t mtGetReadPDF417(VemrakSession session);
VEMRAK_API int32_t mtSetReadPDF417(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadPDF417(void);
VEMRAK_API int32_t vkSetReadPDF417(int32_t value);

VEMRAK_API int16_t mtGetReadQRCode(VemrakSession session);
VEMRAK_API int32_t mtSetReadQRCode(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadQRCode(void);
VEMRAK_API int32_t vkSetReadQRCode(int32_t value);

VEMRAK_API int16_t mtGetReadUPCA(VemrakSession session);
VEMRAK_API int32_t mtSetReadUPCA(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadUPCA(void);
VEMRAK_API int32_t vkSetReadUPCA(int32_t value);

VEMRAK_API int16_t mtGetReadUPCE(VemrakSession session);
VEMRAK_API int32_t mtSetReadUPCE(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetReadUPCE(void);
VEMRAK_API int32_t vkSetReadUPCE(int32_t value);

VEMRAK_API int16_t mtGetMultipleRead(VemrakSession session);
VEMRAK_API int32_t mtSetMultipleRead(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetMultipleRead(void);
VEMRAK_API int32_t vkSetMultipleRead(int32_t value);

VEMRAK_API int16_t mtGetMaxBarcodesPerPage(VemrakSession session);
VEMRAK_API int16_t mtSetMaxBarcodesPerPage(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMaxBarcodesPerPage(void);
VEMRAK_API int16_t vkSetMaxBarcodesPerPage(int16_t value);

VEMRAK_API int16_t mtGetPageNo(VemrakSession session);
VEMRAK_API int16_t mtSetPageNo(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPageNo(void);
VEMRAK_API int16_t vkSetPageNo(int16_t value);

VEMRAK_API int16_t mtGetScanDirection(VemrakSession session);
VEMRAK_API int16_t mtSetScanDirection(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetScanDirection(void);
VEMRAK_API int16_t vkSetScanDirection(int16_t value);

VEMRAK_API int16_t mtGetRotation(VemrakSession session);
VEMRAK_API int16_t mtSetRotation(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetRotation(void);
VEMRAK_API int16_t vkSetRotation(int16_t value);

VEMRAK_API int32_t mtGetBarcodesAtTopOfPage(VemrakSession session);
VEMRAK_API int32_t mtSetBarcodesAtTopOfPage(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetBarcodesAtTopOfPage(void);
VEMRAK_API int32_t vkSetBarcodesAtTopOfPage(int32_t value);

VEMRAK_API int32_t mtGetLineJump(VemrakSession session);
VEMRAK_API int32_t mtSetLineJump(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetLineJump(void);
VEMRAK_API int32_t vkSetLineJump(int32_t value);

VEMRAK_API int32_t mtGetUseFastScan(VemrakSession session);
VEMRAK_API int32_t mtSetUseFastScan(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetUseFastScan(void);
VEMRAK_API int32_t vkSetUseFastScan(int32_t value);

VEMRAK_API int16_t mtGetFastScanLineJump(VemrakSession session);
VEMRAK_API int16_t mtSetFastScanLineJump(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetFastScanLineJump(void);
VEMRAK_API int16_t vkSetFastScanLineJump(int16_t value);

VEMRAK_API int32_t mtGetTimeOut(VemrakSession session);
VEMRAK_API int32_t mtSetTimeOut(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetTimeOut(void);
VEMRAK_API int32_t vkSetTimeOut(int32_t value);

VEMRAK_API int16_t mtGetMaxThreads(VemrakSession session);
VEMRAK_API int16_t mtSetMaxThreads(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMaxThreads(void);
VEMRAK_API int16_t vkSetMaxThreads(int16_t value);

VEMRAK_API int32_t mtGetUseRunCache(VemrakSession session);
VEMRAK_API int32_t mtSetUseRunCache(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetUseRunCache(void);
VEMRAK_API int32_t vkSetUseRunCache(int32_t value);

VEMRAK_API int16_t mtGetMinLength(VemrakSession session);
VEMRAK_API int16_t mtSetMinLength(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMinLength(void);
VEMRAK_API int16_t vkSetMinLength(int16_t value);

VEMRAK_API int16_t mtGetMin2DLength(VemrakSession session);
VEMRAK_API int16_t mtSetMin2DLength(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMin2DLength(void);
VEMRAK_API int16_t vkSetMin2DLength(int16_t value);

VEMRAK_API int16_t mtGetMaxLength(VemrakSession session);
VEMRAK_API int16_t mtSetMaxLength(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMaxLength(void);
VEMRAK_API int16_t vkSetMaxLength(int16_t value);

VEMRAK_API int16_t mtGetShortCode128MinLength(VemrakSession session);
VEMRAK_API int16_t mtSetShortCode128MinLength(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetShortCode128MinLength(void);
VEMRAK_API int16_t vkSetShortCode128MinLength(int16_t value);

VEMRAK_API int16_t mtGetReadNumeric(VemrakSession session);
VEMRAK_API int16_t mtSetReadNumeric(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetReadNumeric(void);
VEMRAK_API int16_t vkSetReadNumeric(int16_t value);

VEMRAK_API const char* mtGetPattern(VemrakSession session);
VEMRAK_API const char* mtSetPattern(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetPattern(void);
VEMRAK_API const char* vkSetPattern(const char* value);

VEMRAK_API int16_t mtGetAllowDuplicateValues(VemrakSession session);
VEMRAK_API int16_t mtSetAllowDuplicateValues(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetAllowDuplicateValues(void);
VEMRAK_API int16_t vkSetAllowDuplicateValues(int16_t value);

VEMRAK_API int16_t mtGetMinSeparation(VemrakSession session);
VEMRAK_API int16_t mtSetMinSeparation(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMinSeparation(void);
VEMRAK_API int16_t vkSetMinSeparation(int16_t value);

VEMRAK_API int16_t mtGetPrefOccurrence(VemrakSession session);
VEMRAK_API int16_t mtSetPrefOccurrence(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPrefOccurrence(void);
VEMRAK_API int16_t vkSetPrefOccurrence(int16_t value);

VEMRAK_API int16_t mtGetMinOccurrence(VemrakSession session);
VEMRAK_API int16_t mtSetMinOccurrence(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMinOccurrence(void);
VEMRAK_API int16_t vkSetMinOccurrence(int16_t value);

VEMRAK_API int32_t mtGetWeightLongerBarcodes(VemrakSession session);
VEMRAK_API int32_t mtSetWeightLongerBarcodes(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetWeightLongerBarcodes(void);
VEMRAK_API int32_t vkSetWeightLongerBarcodes(int32_t value);

VEMRAK_API int16_t mtGetPatchCodeMinOccurrence(VemrakSession session);
VEMRAK_API int16_t mtSetPatchCodeMinOccurrence(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPatchCodeMinOccurrence(void);
VEMRAK_API int16_t vkSetPatchCodeMinOccurrence(int16_t value);

VEMRAK_API int16_t mtGetReportUnreadBarcodes(VemrakSession session);
VEMRAK_API int16_t mtSetReportUnreadBarcodes(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetReportUnreadBarcodes(void);
VEMRAK_API int16_t vkSetReportUnreadBarcodes(int16_t value);

VEMRAK_API int16_t mtGetEncoding(VemrakSession session);
VEMRAK_API int16_t mtSetEncoding(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetEncoding(void);
VEMRAK_API int16_t vkSetEncoding(int16_t value);

VEMRAK_API int16_t mtGetQuotedPrintableCharSet(VemrakSession session);
VEMRAK_API int16_t mtSetQuotedPrintableCharSet(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetQuotedPrintableCharSet(void);
VEMRAK_API int16_t vkSetQuotedPrintableCharSet(int16_t value);

VEMRAK_API int16_t mtGetShowCheckDigit(VemrakSession session);
VEMRAK_API int32_t mtSetShowCheckDigit(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetShowCheckDigit(void);
VEMRAK_API int32_t vkSetShowCheckDigit(int32_t value);

VEMRAK_API int32_t mtGetIndexBlankPages(VemrakSession session);
VEMRAK_API int32_t mtSetIndexBlankPages(VemrakSession session, int32_t value);

VEMRAK_API int16_t mtGetBlankPageStandardDeviation(VemrakSession session);
VEMRAK_API int16_t mtSetBlankPageStandardDeviation(VemrakSession session, int16_t value);

VEMRAK_API int16_t mtGetBlankPageMargin(VemrakSession session);
VEMRAK_API int16_t mtSetBlankPageMargin(VemrakSession session, int16_t value);

VEMRAK_API int16_t mtGetBitmapResolution(VemrakSession session);
VEMRAK_API int16_t mtSetBitmapResolution(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetBitmapResolution(void);
VEMRAK_API int16_t vkSetBitmapResolution(int16_t value);

VEMRAK_API int32_t mtGetPhotometric(VemrakSession session);
VEMRAK_API int32_t mtSetPhotometric(VemrakSession session, int16_t value);
VEMRAK_API int32_t vkGetPhotometric(void);
VEMRAK_API int32_t vkSetPhotometric(int16_t value);

VEMRAK_API int16_t mtGetColorThreshold(VemrakSession session);
VEMRAK_API int16_t mtSetColorThreshold(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetColorThreshold(void);
VEMRAK_API int16_t vkSetColorThreshold(int16_t value);

VEMRAK_API int16_t mtGetColorProcessingLevel(VemrakSession session);
VEMRAK_API int16_t mtSetColorProcessingLevel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetColorProcessingLevel(void);
VEMRAK_API int16_t vkSetColorProcessingLevel(int16_t value);

VEMRAK_API int16_t mtGetGammaCorrection(VemrakSession session);
VEMRAK_API int16_t mtSetGammaCorrection(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetGammaCorrection(void);
VEMRAK_API int16_t vkSetGammaCorrection(int16_t value);

VEMRAK_API int16_t mtGetContrast(VemrakSession session);
VEMRAK_API int16_t mtSetContrast(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetContrast(void);
VEMRAK_API int16_t vkSetContrast(int16_t value);

VEMRAK_API int16_t mtGetRedChannel(VemrakSession session);
VEMRAK_API int16_t mtSetRedChannel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetRedChannel(void);
VEMRAK_API int16_t vkSetRedChannel(int16_t value);

VEMRAK_API int16_t mtGetGreenChannel(VemrakSession session);
VEMRAK_API int16_t mtSetGreenChannel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetGreenChannel(void);
VEMRAK_API int16_t vkSetGreenChannel(int16_t value);

VEMRAK_API int16_t mtGetBlueChannel(VemrakSession session);
VEMRAK_API int16_t mtSetBlueChannel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetBlueChannel(void);
VEMRAK_API int16_t vkSetBlueChannel(int16_t value);

VEMRAK_API int16_t mtGetMedianFilter(VemrakSession session);
VEMRAK_API int32_t mtSetMedianFilter(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetMedianFilter(void);
VEMRAK_API int32_t vkSetMedianFilter(int32_t value);

VEMRAK_API int16_t mtGetMedianFilterBias(VemrakSession session);
VEMRAK_API int16_t mtSetMedianFilterBias(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMedianFilterBias(void);
VEMRAK_API int16_t vkSetMedianFilterBias(int16_t value);

VEMRAK_API int16_t mtGetNoiseReduction(VemrakSession session);
VEMRAK_API int16_t mtSetNoiseReduction(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetNoiseReduction(void);
VEMRAK_API int16_t vkSetNoiseReduction(int16_t value);

VEMRAK_API int16_t mtGetDespeckle(VemrakSession session);
VEMRAK_API int16_t mtSetDespeckle(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDespeckle(void);
VEMRAK_API int16_t vkSetDespeckle(int16_t value);

VEMRAK_API int16_t mtGetUseOverSampling(VemrakSession session);
VEMRAK_API int32_t mtSetUseOverSampling(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetUseOverSampling(void);
VEMRAK_API int32_t vkSetUseOverSampling(int32_t value);

VEMRAK_API int16_t mtGetMinSpaceBarWidth(VemrakSession session);
VEMRAK_API int16_t mtSetMinSpaceBarWidth(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetMinSpaceBarWidth(void);
VEMRAK_API int16_t vkSetMinSpaceBarWidth(int16_t value);

VEMRAK_API int16_t mtGetDeskewMode(VemrakSession session);
VEMRAK_API int16_t mtSetDeskewMode(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDeskewMode(void);
VEMRAK_API int16_t vkSetDeskewMode(int16_t value);

VEMRAK_API int32_t mtGetRotateBy45IfNoBarcode(VemrakSession session);
VEMRAK_API int32_t mtSetRotateBy45IfNoBarcode(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetRotateBy45IfNoBarcode(void);
VEMRAK_API int32_t vkSetRotateBy45IfNoBarcode(int32_t value);

VEMRAK_API int16_t mtGetSkewTolerance(VemrakSession session);
VEMRAK_API int16_t mtSetSkewTolerance(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetSkewTolerance(void);
VEMRAK_API int16_t vkSetSkewTolerance(int16_t value);

VEMRAK_API int16_t mtGetSkewLineJump(VemrakSession session);
VEMRAK_API int16_t mtSetSkewLineJump(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetSkewLineJump(void);
VEMRAK_API int16_t vkSetSkewLineJump(int16_t value);

VEMRAK_API int32_t mtGetSkewedLinear(VemrakSession session);
VEMRAK_API int32_t mtSetSkewedLinear(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetSkewedLinear(void);
VEMRAK_API int32_t vkSetSkewedLinear(int32_t value);

VEMRAK_API int32_t mtGetSkewedDatamatrix(VemrakSession session);
VEMRAK_API int32_t mtSetSkewedDatamatrix(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetSkewedDatamatrix(void);
VEMRAK_API int32_t vkSetSkewedDatamatrix(int32_t value);

VEMRAK_API int16_t mtGetQuietZoneSize(VemrakSession session);
VEMRAK_API int16_t mtSetQuietZoneSize(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetQuietZoneSize(void);
VEMRAK_API int16_t vkSetQuietZoneSize(int16_t value);

VEMRAK_API int16_t mtGetExtendedCode39(VemrakSession session);
VEMRAK_API int16_t mtSetExtendedCode39(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetExtendedCode39(void);
VEMRAK_API int16_t vkSetExtendedCode39(int16_t value);

VEMRAK_API int16_t mtGetCode39Checksum(VemrakSession session);
VEMRAK_API int16_t mtSetCode39Checksum(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetCode39Checksum(void);
VEMRAK_API int16_t vkSetCode39Checksum(int16_t value);

VEMRAK_API int16_t mtGetCode39NeedStartStop(VemrakSession session);
VEMRAK_API int32_t mtSetCode39NeedStartStop(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetCode39NeedStartStop(void);
VEMRAK_API int32_t vkSetCode39NeedStartStop(int32_t value);

VEMRAK_API int16_t mtGetCode39MaxRatioPcnt(VemrakSession session);
VEMRAK_API int16_t mtSetCode39MaxRatioPcnt(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetCode39MaxRatioPcnt(void);
VEMRAK_API int16_t vkSetCode39MaxRatioPcnt(int16_t value);

VEMRAK_API int16_t mtGetErrorCorrection(VemrakSession session);
VEMRAK_API int16_t mtSetErrorCorrection(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetErrorCorrection(void);
VEMRAK_API int16_t vkSetErrorCorrection(int16_t value);

VEMRAK_API int32_t mtGetCode128Lenient(VemrakSession session);
VEMRAK_API int32_t mtSetCode128Lenient(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetCode128Lenient(void);
VEMRAK_API int32_t vkSetCode128Lenient(int32_t value);

VEMRAK_API int16_t mtGetCode128SearchLevel(VemrakSession session);
VEMRAK_API int16_t mtSetCode128SearchLevel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetCode128SearchLevel(void);
VEMRAK_API int16_t vkSetCode128SearchLevel(int16_t value);

VEMRAK_API int32_t mtGetUseOldCode128Algorithm(VemrakSession session);
VEMRAK_API int32_t mtSetUseOldCode128Algorithm(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetUseOldCode128Algorithm(void);
VEMRAK_API int32_t vkSetUseOldCode128Algorithm(int32_t value);

VEMRAK_API int16_t mtGetCode128DebugMode(VemrakSession session);
VEMRAK_API int16_t mtSetCode128DebugMode(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetCode128DebugMode(void);
VEMRAK_API int16_t vkSetCode128DebugMode(int16_t value);

VEMRAK_API int16_t mtGetCode25Checksum(VemrakSession session);
VEMRAK_API int32_t mtSetCode25Checksum(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetCode25Checksum(void);
VEMRAK_API int32_t vkSetCode25Checksum(int32_t value);

VEMRAK_API int16_t mtGetShowCodabarStartStop(VemrakSession session);
VEMRAK_API int16_t mtSetShowCodabarStartStop(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetShowCodabarStartStop(void);
VEMRAK_API int16_t vkSetShowCodabarStartStop(int16_t value);

VEMRAK_API int16_t mtGetConvertUPCEToEAN13(VemrakSession session);
VEMRAK_API int32_t mtSetConvertUPCEToEAN13(VemrakSession session, int32_t value);
VEMRAK_API int16_t vkGetConvertUPCEToEAN13(void);
VEMRAK_API int32_t vkSetConvertUPCEToEAN13(int32_t value);

VEMRAK_API int16_t mtGetDatabarOptions(VemrakSession session);
VEMRAK_API int16_t mtSetDatabarOptions(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDatabarOptions(void);
VEMRAK_API int16_t vkSetDatabarOptions(int16_t value);

VEMRAK_API int32_t mtGetQrCodeReadInverted(VemrakSession session);
VEMRAK_API int32_t mtSetQrCodeReadInverted(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetQrCodeReadInverted(void);
VEMRAK_API int32_t vkSetQrCodeReadInverted(int32_t value);

VEMRAK_API int32_t mtGetQRCodeAutoUTF8(VemrakSession session);
VEMRAK_API int32_t mtSetQRCodeAutoUTF8(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetQRCodeAutoUTF8(void);
VEMRAK_API int32_t vkSetQRCodeAutoUTF8(int32_t value);

VEMRAK_API int32_t mtGetQRCodeAutoMedianFilter(VemrakSession session);
VEMRAK_API int32_t mtSetQRCodeAutoMedianFilter(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetQRCodeAutoMedianFilter(void);
VEMRAK_API int32_t vkSetQRCodeAutoMedianFilter(int32_t value);

VEMRAK_API int16_t mtGetDataMatrixSearchLevel(VemrakSession session);
VEMRAK_API int16_t mtSetDataMatrixSearchLevel(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDataMatrixSearchLevel(void);
VEMRAK_API int16_t vkSetDataMatrixSearchLevel(int16_t value);

VEMRAK_API int16_t mtGetDataMatrixRectangleSupport(VemrakSession session);
VEMRAK_API int16_t mtSetDataMatrixRectangleSupport(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDataMatrixRectangleSupport(void);
VEMRAK_API int16_t vkSetDataMatrixRectangleSupport(int16_t value);

VEMRAK_API int16_t mtGetDataMatrixFinderGapTolerance(VemrakSession session);
VEMRAK_API int16_t mtSetDataMatrixFinderGapTolerance(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetDataMatrixFinderGapTolerance(void);
VEMRAK_API int16_t vkSetDataMatrixFinderGapTolerance(int16_t value);

VEMRAK_API int32_t mtGetDataMatrixAutoUTF8(VemrakSession session);
VEMRAK_API int32_t mtSetDataMatrixAutoUTF8(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetDataMatrixAutoUTF8(void);
VEMRAK_API int32_t vkSetDataMatrixAutoUTF8(int32_t value);

VEMRAK_API int16_t mtGetPdf417ChannelMode(VemrakSession session);
VEMRAK_API int16_t mtSetPdf417ChannelMode(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdf417ChannelMode(void);
VEMRAK_API int16_t vkSetPdf417ChannelMode(int16_t value);

VEMRAK_API int32_t mtGetPdf417MacroEscapeBackslash(VemrakSession session);
VEMRAK_API int32_t mtSetPdf417MacroEscapeBackslash(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetPdf417MacroEscapeBackslash(void);
VEMRAK_API int32_t vkSetPdf417MacroEscapeBackslash(int32_t value);

VEMRAK_API int32_t mtGetPdf417AutoUTF8(VemrakSession session);
VEMRAK_API int32_t mtSetPdf417AutoUTF8(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetPdf417AutoUTF8(void);
VEMRAK_API int32_t vkSetPdf417AutoUTF8(int32_t value);

VEMRAK_API int32_t mtGetPdf417Debug(VemrakSession session);
VEMRAK_API int32_t mtSetPdf417Debug(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetPdf417Debug(void);
VEMRAK_API int32_t vkSetPdf417Debug(int32_t value);

VEMRAK_API int16_t mtGetPdfDpi(VemrakSession session);
VEMRAK_API int16_t mtSetPdfDpi(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdfDpi(void);
VEMRAK_API int16_t vkSetPdfDpi(int16_t value);

VEMRAK_API int32_t mtGetPdfImageOnly(VemrakSession session);
VEMRAK_API int32_t mtSetPdfImageOnly(VemrakSession session, int32_t value);
VEMRAK_API int32_t vkGetPdfImageOnly(void);
VEMRAK_API int32_t vkSetPdfImageOnly(int32_t value);

VEMRAK_API const char* mtGetPdfPassword(VemrakSession session);
VEMRAK_API const char* mtSetPdfPassword(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetPdfPassword(void);
VEMRAK_API const char* vkSetPdfPassword(const char* value);

VEMRAK_API const char* mtGetPdfiumPath(VemrakSession session);
VEMRAK_API const char* mtSetPdfiumPath(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetPdfiumPath(void);
VEMRAK_API const char* vkSetPdfiumPath(const char* value);

VEMRAK_API int16_t mtGetPdfImageExtractOptions(VemrakSession session);
VEMRAK_API int16_t mtSetPdfImageExtractOptions(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdfImageExtractOptions(void);
VEMRAK_API int16_t vkSetPdfImageExtractOptions(int16_t value);

VEMRAK_API int16_t mtGetPdfImageRasterOptions(VemrakSession session);
VEMRAK_API int16_t mtSetPdfImageRasterOptions(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdfImageRasterOptions(void);
VEMRAK_API int16_t vkSetPdfImageRasterOptions(int16_t value);

VEMRAK_API int16_t mtGetPdfBpp(VemrakSession session);
VEMRAK_API int16_t mtSetPdfBpp(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdfBpp(void);
VEMRAK_API int16_t vkSetPdfBpp(int16_t value);

VEMRAK_API int16_t mtGetPdfLocking(VemrakSession session);
VEMRAK_API int16_t mtSetPdfLocking(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetPdfLocking(void);
VEMRAK_API int16_t vkSetPdfLocking(int16_t value);

VEMRAK_API const char* mtGetTifSplitPath(VemrakSession session);
VEMRAK_API const char* mtSetTifSplitPath(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetTifSplitPath(void);
VEMRAK_API const char* vkSetTifSplitPath(const char* value);

VEMRAK_API int16_t mtGetTifSplitMode(VemrakSession session);
VEMRAK_API int16_t mtSetTifSplitMode(VemrakSession session, int16_t value);
VEMRAK_API int16_t vkGetTifSplitMode(void);
VEMRAK_API int16_t vkSetTifSplitMode(int16_t value);

VEMRAK_API const char* mtGetTifSplitValues(VemrakSession session);
VEMRAK_API const char* mtSetTifSplitValues(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetTifSplitValues(void);
VEMRAK_API const char* vkSetTifSplitValues(const char* value);

VEMRAK_API const char* mtGetDebugTraceFile(VemrakSession session);
VEMRAK_API const char* mtSetDebugTraceFile(VemrakSession session, const char* value);
VEMRAK_API const char* vkGetDebugTraceFile(void);
VEMRAK_API const char* vkSetDebugTraceFile(const char* value);

VEMRAK_API double mtGetUpperRatio(VemrakSession session);
VEMRAK_API double mtSetUpperRatio(VemrakSession session, double value);
VEMRAK_API double vkGetUpperRatio(void);
VEMRAK_API double vkSetUpperRatio(double value);

VEMRAK_API double mtGetLowerRatio(VemrakSession session);
VEMRAK_API double mtSetLowerRatio(VemrakSession session, double value);
VEMRAK_API double vkGetLowerRatio(void);
VEMRAK_API double vkSetLowerRatio(double value);
/* End of the generated part. */
/* clang-format on */
