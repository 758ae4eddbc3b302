// The one list of settings. The fields and their defaults, access by number, the XML keys, the named accessors and the
// Java natives are all expanded from it, and scripts/generate_settings.py writes their declarations and reference.
//
// Define VEMRAK_SETTING and include this file; it undefines the macro again. The columns:
//
//   number     the PropertyId
//   name       of the field, of the accessors and, as a rule, of the XML key
//   home       Block (in each BarcodeSettings), Engine (in EngineSettings) or Nowhere (computed or ignored)
//   form       how the value is held and passed: see Form in engine/properties.h
//   default
//   XML key    OwnKey (the name), AlsoKey (the name and another), OnlyKey (another) or NoKey
//   accessors  the types of the named getters and setters: see api/accessors.cpp
//   natives    how the Java getter and setter widen their results: see api/java_settings.cpp
//   meaning
//
// clang-format off

// --- Symbologies
VEMRAK_SETTING(34, ReadCodabar, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read Codabar.")
VEMRAK_SETTING(23, ReadCode128, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read Code 128 and GS1-128.")
VEMRAK_SETTING(56, ReadShortCode128, Block, Int16, 0, OwnKey, Switch, None,
    "Read short Code 128: two or three digit pairs without a start character.")
VEMRAK_SETTING(24, ReadCode25, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read Interleaved 2 of 5.")
VEMRAK_SETTING(37, ReadCode25ni, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Read the non-interleaved 2 of 5 codes: Industrial, IATA, Matrix and Datalogic.")
VEMRAK_SETTING(16, ReadCode39, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read Code 39.")
VEMRAK_SETTING(76, ReadCode93, Block, Int16, 0, OwnKey, WideSwitch, EchoSigned, "Read Code 93.")
VEMRAK_SETTING(69, ReadDatabar, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Read GS1 DataBar, in the variants that DatabarOptions selects.")
VEMRAK_SETTING(65, ReadDataMatrix, Block, Int16, 0, OwnKey, Switch, EchoUnsigned, "Read DataMatrix (ECC200).")
VEMRAK_SETTING(18, ReadEAN8, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read EAN-8.")
VEMRAK_SETTING(17, ReadEAN13, Block, Int16, 1, OwnKey, Switch, EchoUnsigned,
    "Read EAN-13, and with it UPC-A as an EAN-13 that begins with 0.")
VEMRAK_SETTING(137, ReadEAN13Supplemental, Block, Int16, 0, OwnKey, WideSwitch, EchoSigned,
    "Append the 2- or 5-digit supplement of an EAN or UPC symbol to its value.")
VEMRAK_SETTING(57, ReadMicroPDF417, Block, Int16, 0, OwnKey, Switch, EchoUnsigned, "Read MicroPDF417.")
VEMRAK_SETTING(27, ReadPatchCodes, Block, Int16, 0, OwnKey, Switch, EchoUnsigned, "Read Patch codes.")
VEMRAK_SETTING(47, ReadPDF417, Block, Int16, 0, OwnKey, Switch, EchoUnsigned, "Read PDF417.")
VEMRAK_SETTING(83, ReadQRCode, Block, Int16, 0, OwnKey, Switch, EchoUnsigned, "Read QR Code.")
VEMRAK_SETTING(19, ReadUPCA, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Read UPC-A, and report it as such rather than as EAN-13.")
VEMRAK_SETTING(20, ReadUPCE, Block, Int16, 1, OwnKey, Switch, EchoUnsigned, "Read UPC-E.")

// --- How many barcodes, and where
VEMRAK_SETTING(6, MultipleRead, Block, Int16, 1, OwnKey, Switch, EchoUnsigned,
    "0 ends the scan at the first barcode of the document.")
VEMRAK_SETTING(105, MaxBarcodesPerPage, Block, Int16, 1, OwnKey, Number, Signed,
    "Leave a page once it has given this many barcodes; 0 looks for all of them.")
VEMRAK_SETTING(13, PageNo, Block, Int16, 0, OwnKey, Number, Signed,
    "Limit the block to this page, counted from 1; 0 is every page.")
VEMRAK_SETTING(28, ScanDirection, Block, Int16, 15, OwnKey, Number, Signed,
    "Reading directions, added up: 1 left to right, 4 right to left, 2 and 8 the two vertical ones.")
VEMRAK_SETTING(7, Rotation, Engine, Int16, 0, NoKey, Number, None,
    "Setting 0, 1, 2 or 3 sets ScanDirection to 1, 2, 4 or 8.")
VEMRAK_SETTING(26, ScanRect, Engine, Rectangle, kWholeImage, NoKey, None, None,
    "The part of each page to scan: left, top, right, bottom. A left of -1 is the whole page.")
VEMRAK_SETTING(39, ScanRectMode, Block, Int16, 0, NoKey, None, None,
    "The unit of ScanRect: 0 pixels, 1 percent of the page.")
VEMRAK_SETTING(106, BarcodesAtTopOfPage, Block, Int16, 0, OwnKey, WideSwitch, Signed,
    "Scan from the top of the page down, not from the bottom up.")
VEMRAK_SETTING(3, LineJump, Block, Int32, 1, OwnKey, Int32, Int32,
    "Read every n-th line. The lines that follow a hit are all read.")
VEMRAK_SETTING(107, UseFastScan, Block, Int16, 1, OwnKey, WideSwitch, Signed,
    "When one barcode a page is wanted, first try a few widely spaced lines.")
VEMRAK_SETTING(108, FastScanLineJump, Block, Int16, 25, OwnKey, Number, Signed,
    "Distance between the lines of the fast scan.")

// --- Time and threads
VEMRAK_SETTING(102, TimeOut, Block, Int32, 5000, OwnKey, Int32, Int32,
    "Milliseconds after which a scan gives up; 0 is no limit.")
VEMRAK_SETTING(109, TwoDTimeOutPcnt, Block, Int16, 80, AlsoKey("2DTimeOutPcnt"), None, None,
    "The share of TimeOut, in percent, after which the search for 2-D symbols gives up.")
VEMRAK_SETTING(160, UsePrePageLoadTimer, Engine, Int16, 0, OwnKey, None, None,
    "Count the time spent on loading a page towards TimeOut.")
VEMRAK_SETTING(104, TimeOutOccurred, Nowhere, Int16, 0, NoKey, None, None,
    "Read only: whether the last scan ran into TimeOut.")
VEMRAK_SETTING(116, MaxThreads, Engine, Uint16, 4, OwnKey, Number, None,
    "Most threads a scan may use, up to 16; 0 is one for each processor.")
VEMRAK_SETTING(74, UseRunCache, Engine, Byte, 1, OwnKey, WideSwitch, None,
    "Keep the bar widths of lines that readers look at more than once.")

// --- Which values are accepted
VEMRAK_SETTING(31, MinLength, Block, Int16, 4, OwnKey, Number, Signed, "Shortest linear value, in characters.")
VEMRAK_SETTING(155, Min2DLength, Block, Int16, 1, OwnKey, Number, None, "Shortest 2-D value, in bytes.")
VEMRAK_SETTING(32, MaxLength, Block, Int16, 9999, OwnKey, Number, Signed, "Longest value.")
VEMRAK_SETTING(62, ShortCode128MinLength, Block, Int16, 2, OwnKey, Number, None, "Shortest short Code 128 value.")
VEMRAK_SETTING(44, ReadNumeric, Block, Int16, 0, OwnKey, Number, Unsigned, "Accept only values that consist of digits.")
VEMRAK_SETTING(45, Pattern, Block, Text, "", OwnKey, Text, Text,
    "A POSIX extended regular expression that values must match, in any letter case. Empty accepts all.")
VEMRAK_SETTING(38, AllowDuplicateValues, Block, Int16, 1, OwnKey, Number, Unsigned,
    "0 reports barcodes of equal type and value only once.")
VEMRAK_SETTING(40, MinSeparation, Block, Int16, 180, OwnKey, Number, Signed,
    "Distance, in 1/300 inch, below which two equal readings are one barcode.")
VEMRAK_SETTING(8, PrefOccurrence, Block, Int16, 5, OwnKey, Number, Signed,
    "Number of lines that must agree before a linear value is accepted outright.")
VEMRAK_SETTING(4, MinOccurrence, Block, Int16, 2, OwnKey, Number, Signed,
    "Number of lines that is enough for the best reading of a page that gave nothing else.")
VEMRAK_SETTING(50, WeightLongerBarcodes, Block, Int16, 1, OwnKey, WideSwitch, None,
    "In choosing that best reading, favour long values and distrust short 2 of 5 and Codabar ones.")
VEMRAK_SETTING(49, Code25MinOccurrenceLength, Block, Int16, 7, OwnKey, None, None,
    "A 2 of 5 value shorter than this always needs PrefOccurrence lines.")
VEMRAK_SETTING(64, PatchCodeMinOccurrence, Block, Int16, 30, OwnKey, Number, None,
    "Number of lines that must agree on a Patch code.")
VEMRAK_SETTING(142, MaxHitHeightRatio, Engine, Int16, 100, OwnKey, None, None,
    "Drop a weak reading that is more than this many rows high for each line that read it; 0 drops none.")
VEMRAK_SETTING(101, ReportUnreadBarcodes, Block, Int16, 0, OwnKey, Number, Signed,
    "Report symbols seen but not decoded as UNREAD, added up: 1 linear, 4 QR Code, 8 PDF417. Any value but 0 includes "
    "DataMatrix.")
VEMRAK_SETTING(140, Unread1DMinHeight, Engine, Int16, 30, OwnKey, None, None,
    "Least height, in pixels, of the bars of an unread linear symbol.")
VEMRAK_SETTING(141, Unread1DMinBars, Engine, Int16, 16, OwnKey, None, None,
    "Least number of dark lines in an unread linear symbol.")

// --- How results are given
VEMRAK_SETTING(52, Encoding, Block, Int16, 3, OwnKey, Number, Signed,
    "The form of 2-D values: 0 ISO 8859-1, 1 quoted-printable, 2 numeric character references, 3 UTF-8.")
VEMRAK_SETTING(84, QuotedPrintableCharSet, Block, Int16, 0, OwnKey, Number, None,
    "What quoted-printable escapes stand for: 0 ISO 8859-1 characters, 1 UTF-8 bytes.")
VEMRAK_SETTING(21, ShowCheckDigit, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Keep the check character in EAN, UPC, Code 39 and 2 of 5 values.")
VEMRAK_SETTING(144, Show2DCornersInResults, Engine, Int16, 0, OwnKey, None, None,
    "Append an at sign and the coordinates of three corners to QR Code and DataMatrix values.")
VEMRAK_SETTING(147, RectUnits, Engine, Int16, 0, OwnKey, None, None,
    "The unit of reported rectangles: 0 pixels, 1 percent of the page.")
VEMRAK_SETTING(82, UseScaledFaxCoords, Engine, Byte, 0, OwnKey, None, None,
    "Report the rows of a stretched fax page as they were scanned, not as the file holds them.")
VEMRAK_SETTING(130, QualityMinHeight, Engine, Int16, 30, OwnKey, None, None,
    "Write only: the least height, in pixels, against which the quality score measures a linear symbol's hits.")
VEMRAK_SETTING(131, QualityPrefOccurrencePercent, Engine, Int16, 20, OwnKey, None, None,
    "Write only: the quality, in percent, of a linear symbol read by just PrefOccurrence lines.")
VEMRAK_SETTING(151, IndexBlankPages, Block, Int16, 0, OwnKey, MtWideSwitch, None, "List the blank pages of a document.")
VEMRAK_SETTING(152, BlankPageStandardDeviation, Block, Int16, 7, OwnKey, MtNumber, None,
    "A page whose pixels deviate less than this is blank.")
VEMRAK_SETTING(153, BlankPageMargin, Block, Int16, 100, OwnKey, MtNumber, None,
    "Border, in pixels, that the test for a blank page ignores.")

// --- Image preparation
VEMRAK_SETTING(61, BitmapResolution, Engine, Int16, 200, OwnKey, Number, None,
    "Dots per inch of a bitmap that the caller hands over.")
VEMRAK_SETTING(60, Photometric, Engine, Int16, 0, OwnKey, WideNumber, None,
    "Polarity of a bitmap that the caller hands over. With 0, a set bit of a 1-bit image is black; other values "
    "invert it.")
VEMRAK_SETTING(154, NegativeImage, Block, Int16, 0, OwnKey, None, None,
    "Invert each page, for light bars on a dark ground.")
VEMRAK_SETTING(25, ColorThreshold, Block, Int16, 0, OwnKey, Number, Signed,
    "The grey level, 1 to 255, that divides dark from light; 0 finds it for each page or line.")
VEMRAK_SETTING(68, ColorProcessingLevel, Block, Int16, 2, OwnKey, Number, Signed,
    "Effort on grey and colour pages: 0 makes them black and white first, 1 to 5 try ever more thresholds on each "
    "line.")
VEMRAK_SETTING(72, ColorChunks, Block, Uint16, 1, OwnKey, None, None,
    "Number of pieces of a grey line that each get a threshold of their own; at least 1.")
VEMRAK_SETTING(111, MinThresholdDiff, Block, Int16, 30, OwnKey, None, None,
    "Least difference between the darkest and lightest grey of a line that holds bars.")
VEMRAK_SETTING(148, EdgeThreshold, Block, Int16, 20, OwnKey, None, None,
    "Least step in grey that counts as the edge of a bar.")
VEMRAK_SETTING(53, GammaCorrection, Block, Int16, 100, OwnKey, Number, Signed, "Gamma in percent; 100 changes nothing.")
VEMRAK_SETTING(169, Contrast, Block, Int32, 0, OwnKey, Number, None,
    "Contrast applied when a page is made grey, -255 to 255.")
VEMRAK_SETTING(166, RedChannel, Block, Int32, 0, OwnKey, Number, None,
    "Added to the first byte of each colour pixel when it is made grey.")
VEMRAK_SETTING(168, GreenChannel, Block, Int32, 0, OwnKey, Number, None,
    "Added to the second byte of each colour pixel when it is made grey.")
VEMRAK_SETTING(167, BlueChannel, Block, Int32, 0, OwnKey, Number, None,
    "Added to the third byte of each colour pixel when it is made grey.")
VEMRAK_SETTING(48, MedianFilter, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Smooth each page with a 3 by 3 filter.")
VEMRAK_SETTING(85, MedianFilterLevel, Block, Int16, 1, OwnKey, None, None, "Number of times that filter runs.")
VEMRAK_SETTING(113, MedianFilterBias, Block, Int16, 5, OwnKey, Number, None,
    "How many of nine 1-bit pixels must be black for the filter to give black.")
VEMRAK_SETTING(10, NoiseReduction, Block, Int16, 0, OwnKey, Number, Signed,
    "Remove black marks shorter than this many pixels from 1-bit pages; 0 removes none.")
VEMRAK_SETTING(9, Despeckle, Block, Int16, 0, OwnKey, Number, Unsigned, "Let NoiseReduction fill white specks as well.")
VEMRAK_SETTING(29, UseOverSampling, Block, Int16, 0, OwnKey, Switch, EchoUnsigned,
    "Make each line from three lines, three pixels apart.")
VEMRAK_SETTING(46, MinSpaceBarWidth, Block, Int16, 0, OwnKey, Number, Signed,
    "A space narrower than this many pixels is dropped ink; 0 decides line by line.")
VEMRAK_SETTING(150, RescaleTiffAllowed, Block, Int16, 1, OwnKey, None, None,
    "Write only: stretch TIFF pages whose two resolutions differ, as those of faxes do.")

// --- Skew
VEMRAK_SETTING(138, DeskewMode, Engine, Int16, 2, OwnKey, Number, Signed,
    "2 or more finds the angles of a page's content and scans at up to DeskewMode - 1 of them. 1 scans the page as it "
    "is; 0 does so along the slanted lines of SkewTolerance.")
VEMRAK_SETTING(139, DeskewAfterNormalScan, Engine, Int16, 0, OwnKey, None, None,
    "Scan the page as it is before turning it.")
VEMRAK_SETTING(122, RotateBy45IfNoBarcode, Engine, Int16, 0, AlsoKey("RotateIfNoBarcode"), WideSwitch, None,
    "With DeskewMode 0, go on to scan the page turned to the angles of its content.")
VEMRAK_SETTING(36, SkewTolerance, Block, Wide16, 0, OwnKey, Number, Signed,
    "With DeskewMode 0, how steep the slanted lines get: 0 (none) to 5.")
VEMRAK_SETTING(54, SkewLineJump, Block, Uint16, 9, OwnKey, Number, Signed, "Read every n-th slanted line; at least 1.")
VEMRAK_SETTING(73, SkewSpeed, Block, Uint16, 3, OwnKey, None, None, "1 to 5: higher values try fewer of the slopes.")
VEMRAK_SETTING(87, SkewedLinear, Block, Int16, 1, AlsoKey("ResyncLinearBarcodes"), WideSwitch, Signed,
    "Follow a slanted or damaged linear symbol from one line onto its neighbours.")
VEMRAK_SETTING(88, ResyncChars, Block, Int16, 2, OwnKey, None, None,
    "Number of characters, at least 2, that a neighbouring line must repeat to be followed.")
VEMRAK_SETTING(89, ResyncRows, Block, Int16, 10, OwnKey, None, None,
    "Distance between the neighbouring lines that are tried.")
VEMRAK_SETTING(90, MinResyncs, Block, Int16, 3, OwnKey, None, None,
    "One more than the least number of neighbouring lines tried on each side.")
VEMRAK_SETTING(103, SkewedDatamatrix, Block, Int16, 1, OwnKey, WideSwitch, Signed,
    "Look for DataMatrix symbols that stand at an angle.")

// --- Linear symbologies
VEMRAK_SETTING(11, QuietZoneSize, Block, Int16, 0, OwnKey, Number, Signed,
    "Least blank margin of a symbol, in pixels; 0 is 1/11 inch.")
VEMRAK_SETTING(145, UseOld1DAlgorithms, Block, Int16, 1, AlsoKey("UseGeneric1D"), None, None,
    "1 reads Code 39 and Code 128 with the table-driven reader, 0 with readers of their own.")
VEMRAK_SETTING(143, BiWidthMaxRatio, Engine, Int16, 15, OwnKey, None, None,
    "Largest ratio of the widest to the narrowest element in Code 39 and 2 of 5.")
VEMRAK_SETTING(41, ExtendedCode39, Block, Int16, 0, OwnKey, Number, Unsigned,
    "Turn the character pairs of full-ASCII Code 39 into the characters they stand for.")
VEMRAK_SETTING(42, Code39Checksum, Block, Int16, 0, OwnKey, Number, Unsigned,
    "Demand the modulo 43 check character of Code 39.")
VEMRAK_SETTING(22, Code39NeedStartStop, Block, Int16, 1, OwnKey, Switch, EchoUnsigned,
    "0 also reads Code 39 without start and stop characters.")
VEMRAK_SETTING(121, Code39MaxRatioPcnt, Block, Int16, 0, OwnKey, Number, None,
    "When not 0, the most that a narrow element of Code 39 may measure, in percent of a wide one.")
VEMRAK_SETTING(134, Code39PitchVariation, Block, Int16, 25, OwnKey, None, None,
    "How much neighbouring Code 39 characters may differ in width, in percent.")
VEMRAK_SETTING(43, ErrorCorrection, Block, Int16, 0, OwnKey, Number, Unsigned,
    "Guess at Code 39 characters whose bars have merged or split.")
VEMRAK_SETTING(117, Code128Lenient, Block, Int16, 0, AlsoKey("1DLenient"), WideSwitch, None,
    "Relax the checks on element widths and on changes of pitch.")
VEMRAK_SETTING(129, Code128SearchLevel, Block, Int16, 2, OwnKey, Number, None,
    "Effort on Code 128: 1 to 3, of which 3 also follows doubtful starts and close calls.")
VEMRAK_SETTING(70, UseOldCode128Algorithm, Block, Int16, 0, OwnKey, WideSwitch, None,
    "Decode Code 128 characters by the ratios of their elements.")
VEMRAK_SETTING(125, Code128DebugMode, Engine, Wide16, 0, OwnKey, Number, None,
    "1 skips the check character of Code 128; 2 reports symbol values in place of text.")
VEMRAK_SETTING(51, Code25Checksum, Block, Int16, 0, OwnKey, Switch, SignedUnsigned,
    "Demand the modulo 10 check digit of 2 of 5.")
VEMRAK_SETTING(133, Code25PitchVariation, Block, Int16, 20, OwnKey, None, None,
    "How much neighbouring Interleaved 2 of 5 pairs may differ in width, in percent.")
VEMRAK_SETTING(112, FixedLengthCode25, Block, Int16, 0, OwnKey, None, None,
    "When not 0, an Interleaved 2 of 5 value of this many digits needs no stop pattern.")
VEMRAK_SETTING(75, CodabarMaxVariance, Block, Int16, 20, OwnKey, None, None,
    "How much neighbouring Codabar characters may differ in width, in percent.")
VEMRAK_SETTING(66, ShowCodabarStartStop, Block, Int16, 1, OwnKey, Number, Signed,
    "Codabar's start and stop characters: 0 dropped, 1 as a-d and t, n, *, e, 2 those in capitals, 3 both as A-D.")
VEMRAK_SETTING(35, ConvertUPCEToEAN13, Block, Int16, 1, OwnKey, Switch, EchoUnsigned,
    "Expand UPC-E values to their long form.")
VEMRAK_SETTING(71, DatabarOptions, Block, Int16, 255, OwnKey, Number, Signed,
    "Added up: 2 DataBar, 4 Stacked, 8 Limited, 16 Expanded, 32 Expanded Stacked, 64 demand a quiet zone, 256 name "
    "the variant in the type.")

// --- QR Code
VEMRAK_SETTING(165, QRCodeModel, Block, Int16, 2, OwnKey, None, None,
    "2 reads Model 2, 1 reads Model 1, any other value both.")
VEMRAK_SETTING(123, QrCodeReadInverted, Block, Int16, 1, OwnKey, WideSwitch, None,
    "Also read light symbols on a dark ground.")
VEMRAK_SETTING(146, QRCodeByteMode, Block, Int16, 2, AlsoKey("QRCodeKanjiMode"), None, None,
    "Character sets tried on byte data, in order: 0 UTF-8; 1 Shift_JIS, UTF-8, GBK, Big5; 2 Shift_JIS, UTF-8; 3 Big5, "
    "UTF-8; 4 GBK, UTF-8; 5 Shift_JIS, UTF-8, Big5, GBK; 6 Shift_JIS; 7 Big5; 8 GBK. ISO 8859-1 is the last resort. "
    "10 gives the codewords in hexadecimal.")
VEMRAK_SETTING(100, QRCodeAutoUTF8, Block, Int16, 1, OwnKey, WideSwitch, None,
    "Take byte data that is valid UTF-8 for UTF-8.")
VEMRAK_SETTING(161, QRCodeKanjiModeConvertUTF8, Block, Int16, 1, OwnKey, None, None,
    "Convert Kanji-mode data from Shift_JIS.")
VEMRAK_SETTING(126, QRCodeAutoMedianFilter, Engine, Wide16, 15, OwnKey, WideSwitch, None,
    "Pages that get a second, filtered scan when they gave nothing, added up: 1 black and white, 2 grey, 4 colour, 8 "
    "rendered from PDF.")
VEMRAK_SETTING(115, QRCodeBWAutoMedianFilter, Nowhere, Int16, 1, OwnKey, None, None,
    "The bit of QRCodeAutoMedianFilter for black and white pages.")
VEMRAK_SETTING(86, QRCodeFinderTolerance, Block, Int16, 0, OwnKey, None, None,
    "Extra pixels by which the elements of a finder pattern may be off.")
VEMRAK_SETTING(159, QRCodeRatio1, Block, Int16, 8, OwnKey, None, None,
    "Write only: the greatest distance between a symbol's finder patterns, in finder widths.")
VEMRAK_SETTING(164, QRCodeFinderDiffThreshold, Block, Int16, 3, OwnKey, None, None,
    "Write only: finder patterns that differ by this many pixels mean a symbol seen in perspective; 0 never.")

// --- DataMatrix
VEMRAK_SETTING(135, DataMatrixSearchLevel, Block, Int16, 3, OwnKey, Number, Signed,
    "Effort on DataMatrix: 1 to 6, the higher the slower.")
VEMRAK_SETTING(136, DataMatrixRectangleSupport, Block, Int16, 1, OwnKey, Number, Signed,
    "Rectangular sizes read: 0 none, 1 the usual ones, 2 more, 3 all.")
VEMRAK_SETTING(124, DataMatrixFinderGapTolerance, Block, Int16, 6, OwnKey, Number, None,
    "Longest break, in pixels, in the solid edges of a symbol.")
VEMRAK_SETTING(127, DataMatrixParams, Block, Triple, (held::Triple{4, 5, 5}), OwnKey, None, None,
    "Write only: three numbers from 1 to 99, as in 4,5,5, that say how even the dashed edge must be.")
VEMRAK_SETTING(120, DataMatrixAutoUTF8, Block, Int16, 1, OwnKey, WideSwitch, None,
    "Take data that is valid UTF-8 for UTF-8.")
VEMRAK_SETTING(149, DotDataMatrixSupport, Block, Int16, 0, OwnKey, None, None,
    "Also read symbols made of separate dots.")
VEMRAK_SETTING(158, AutoAdjustFinderGapDotDataMatrix, Block, Int16, 1, OwnKey, None, None,
    "Write only: widen DataMatrixFinderGapTolerance to suit the dots.")

// --- PDF417
VEMRAK_SETTING(110, Pdf417ChannelMode, Block, Int16, 0, AlsoKey("PDF417ChannlMode"), Number, None,
    "Prefix of values: 0 none, 1 ]L1 with the Macro PDF417 fields, 2 ]L2, 3 ]L0.")
VEMRAK_SETTING(114, Pdf417MacroEscapeBackslash, Block, Int16, 1, OwnKey, WideSwitch, None,
    "Double the backslashes of the data in channel mode 1.")
VEMRAK_SETTING(119, Pdf417AutoUTF8, Block, Int16, 1, OwnKey, WideSwitch, None,
    "Take data that is valid UTF-8 for UTF-8.")
VEMRAK_SETTING(63, Pdf417Debug, Engine, Int16, 0, OwnKey, WideSwitch, None,
    "Report a dump of a symbol's codewords in place of its value.")

// --- PDF documents
VEMRAK_SETTING(59, PdfDpi, Engine, Int16, 300, OwnKey, Number, Signed,
    "Dots per inch at which pages are rendered. The named setters ignore 0.")
VEMRAK_SETTING(77, PdfImageOnly, Engine, Int16, 1, OwnKey, WideSwitch, EchoSigned,
    "Scan the image of a page that holds nothing else, without rendering the page.")
VEMRAK_SETTING(132, PdfPassword, Engine, LongText, "", OwnKey, Text, Text, "The password of encrypted documents.")
VEMRAK_SETTING(162, UsePdfiumDirect, Engine, Int16, 1, OwnKey, None, None,
    "1 reads PDF documents with PDFium, 0 with the Debenu library.")
VEMRAK_SETTING(163, PdfiumPath, Engine, Text, "", OwnKey, Text, Text,
    "The PDFium library to load; empty looks in the usual places.")
VEMRAK_SETTING(78, PdfImageExtractOptions, Engine, Int16, 15, OwnKey, Number, Signed,
    "8 lets the library decide the polarity of each page that Debenu delivers.")
VEMRAK_SETTING(80, PdfImageRasterOptions, Engine, Int16, 2, OwnKey, Number, Signed,
    "For Debenu, added up: 8 no direct file access, 16 its PDFium renderer, 32 its own renderer, 64 only direct file "
    "access, 128 leave files to PDFium.")
VEMRAK_SETTING(58, PdfBpp, Engine, Int16, 8, OwnKey, Number, Signed,
    "1 makes Debenu render in black and white, any other value in colour. The named setters ignore 0.")
VEMRAK_SETTING(118, PdfMaxMem, Engine, Int16, 128, OwnKey, None, None,
    "Megabytes above which Debenu renders a page smaller; 0 sets no limit.")
VEMRAK_SETTING(128, PdfLocking, Engine, Int16, 2, OwnKey, Number, None,
    "What one thread at a time may do in Debenu: 0 no limit, 1 each rendering call, 2 each whole page.")

// --- Splitting
VEMRAK_SETTING(14, TifSplitPath, Engine, Text, "", OwnKey, Text, Text,
    "Name template of the files into which a scanned document is split: %d is a file's number, %s its barcode. Empty "
    "splits nothing.")
VEMRAK_SETTING(33, TifSplitMode, Engine, Int16, 0, OwnKey, Number, Signed,
    "A page with a barcode: 0 starts a file, 1 ends one, 2 separates two and is dropped, 3 is a file by itself, 4 "
    "starts a file if its value is new. 256 + n cuts every n pages.")
VEMRAK_SETTING(67, TifSplitValues, Engine, OptionalText, std::nullopt, NoKey, Text, None,
    "Values for pages that have no barcode, as in 2=INVOICE,5=LETTER.")

// --- Files and diagnostics
VEMRAK_SETTING(81, FilePathEncoding, Engine, Int16, 0, OwnKey, None, None,
    "1 takes paths for UTF-8, 0 for the system's narrow encoding. Every session starts with 1.")
VEMRAK_SETTING(12, DebugTraceFile, Engine, Text, "", OnlyKey("Debug"), Text, Text,
    "The file that receives a trace of every step; empty closes it.")
VEMRAK_SETTING(5, ShowTifMessages, Engine, Int16, 0, NoKey, None, None, "Show the errors and warnings of libtiff.")

// --- Set by the library during a scan
VEMRAK_SETTING(79, PdfRenderedImage, Engine, Int16, 0, NoKey, None, None, "The pages come from the Debenu library.")
VEMRAK_SETTING(1003, UserFileName, Engine, OptionalText, std::nullopt, NoKey, None, None,
    "The name recorded for the source while PdfRenderedImage is set.")
VEMRAK_SETTING(1004, PageLoopActive, Engine, Int16, 0, NoKey, None, None,
    "Write only: a document is being scanned a page at a time by several threads.")
VEMRAK_SETTING(1005, SplitAllowed, Engine, Int16, 1, NoKey, None, None,
    "Write only: split files may be written when a scan ends.")

// --- Accepted, but without effect
VEMRAK_SETTING(1, UpperRatio, Nowhere, Ratio, 0, NoKey, Ratio, None, "Always reads 0.")
VEMRAK_SETTING(2, LowerRatio, Nowhere, Ratio, 0, NoKey, Ratio, None, "Always reads 0.")
VEMRAK_SETTING(55, MaxRectOverlap, Block, Int16, 70, OwnKey, None, None, "Only stored.")
VEMRAK_SETTING(156, gsPath, Engine, Text, "", OwnKey, None, None, "Only stored.")
VEMRAK_SETTING(1001, BlockValue1001, Block, Int16, 0, NoKey, None, None, "Only stored.")
VEMRAK_SETTING(1002, BlockValue1002, Block, Int16, 0, NoKey, None, None, "Only stored.")

// clang-format on
#undef VEMRAK_SETTING
