package Vemrak;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;

/**
 * Finds and reads barcodes in scanned documents.
 *
 * <pre>
 * try (Barcode barcode = new Barcode()) {
 *     barcode.setReadQRCode(1);
 *     for (Barcode.Result result : barcode.scan("letter.tif")) System.out.println(result.value);
 * }
 * </pre>
 *
 * <p>An instance is one session of the native library, which must be on {@code java.library.path}. It is used by one
 * thread at a time; different instances may work at the same time.
 *
 * <p>The static natives offer the same on a bare handle from {@link #CreateSession}. They do not check it: a handle
 * must be given to {@link #FreeSession} exactly once and not be used afterwards.
 */
public final class Barcode implements AutoCloseable {
    static {
        System.loadLibrary("vemrak");
    }

    /** What {@link #DoGetBarStringRect} can be asked for. */
    public static final int PAGE = 0, LEFT = 1, TOP = 2, WIDTH = 3, HEIGHT = 4;

    /** The last error after a scan that ran into its time-out and returned what it had found by then. */
    public static final int TIME_OUT = 1024;

    /**
     * The last error after a scan of a damaged document: one or more of its pages could not be read, and the results
     * are those of the pages that could.
     */
    public static final int DAMAGED_DOCUMENT = 1035;

    /** The last error after a scan whose pages did without a pass, a rotation or a preparation for want of memory. */
    public static final int PAGE_MEMORY = -4;

    /** One barcode of a scan. */
    public static final class Result {
        public final String value;
        /** The symbology, such as "CODE128" or "QRCODE". */
        public final String type;
        /** Counted from 1. */
        public final int page;
        /** In pixels from the top left corner of the page. */
        public final int left, top, width, height;
        /** From 1 (barely read) to 5. */
        public final int quality;

        private Result(long session, int index) {
            value = DoGetBarString(session, index);
            type = DoGetBarStringType(session, index);
            page = DoGetBarStringRect(session, index, PAGE);
            left = DoGetBarStringRect(session, index, LEFT);
            top = DoGetBarStringRect(session, index, TOP);
            width = DoGetBarStringRect(session, index, WIDTH);
            height = DoGetBarStringRect(session, index, HEIGHT);
            quality = DoGetBarStringQualityScore(session, index);
        }

        @Override
        public String toString() {
            return type + " \"" + value + "\" on page " + page + " at " + left + ", " + top;
        }
    }

    /** A document that could not be scanned. The codes are those of the C header. */
    public static final class ScanException extends IOException {
        private static final long serialVersionUID = 1;

        public final int error;
        public final int systemError;

        private ScanException(String source, int error, int systemError) {
            super("Cannot scan " + source + " (error " + error + ")");
            this.error = error;
            this.systemError = systemError;
        }
    }

    private long handle = CreateSession();

    /** A session with the default settings. */
    public Barcode() {
        if (handle == 0) throw new OutOfMemoryError("No memory for a barcode session");
    }

    /** Scans every page of a TIFF, PDF, JPEG, PNG, BMP or GIF file. */
    public List<Result> scan(String path) throws ScanException {
        return results(DoScanBarCode(session(), Objects.requireNonNull(path)), path);
    }

    /** Scans the content of such a file. */
    public List<Result> scan(byte[] content) throws ScanException {
        return results(DoScanBarCodeFromByteArray(session(), Objects.requireNonNull(content)), "the bytes");
    }

    /** Loads an XML settings file, or the argument itself when it begins with "&lt;". False when that fails. */
    public boolean loadSettings(String pathOrText) {
        return DoLoadXMLSettings(session(), pathOrText) != 0;
    }

    /** Limits scans to a part of each page, given in pixels or in percent. A left of -1 is the whole page. */
    public void setScanRect(int left, int top, int right, int bottom, boolean inPercent) {
        DoSetScanRect(session(), left, top, right, bottom, inPercent ? 1 : 0);
    }

    /**
     * The session's last error, or 0. Every scan clears it when it starts and leaves one when it fails, and may leave
     * {@link #PAGE_MEMORY}, {@link #TIME_OUT} or {@link #DAMAGED_DOCUMENT} beside its results.
     */
    public int getLastError() {
        return DoGetLastError(session());
    }

    /** Frees the session. Any further use but closing again throws {@link IllegalStateException}. */
    @Override
    public void close() {
        if (handle != 0) FreeSession(handle);
        handle = 0;
    }

    private long session() {
        if (handle == 0) throw new IllegalStateException("The barcode session is closed");
        return handle;
    }

    private List<Result> results(int count, String source) throws ScanException {
        if (count < 0) throw new ScanException(source, DoGetLastError(handle), DoGetLastWinError(handle));
        List<Result> results = new ArrayList<>(count);
        for (int index = 1; index <= count; index++) results.add(new Result(handle, index));
        return results;
    }

    /** A new handle, or 0 when memory runs out. */
    public static native long CreateSession();
    public static native void FreeSession(long session);

    /** Both return the number of barcodes, or a negative number when the scan failed. */
    public static native int DoScanBarCode(long session, String path);
    public static native int DoScanBarCodeFromByteArray(long session, byte[] content);

    /** The results of the last scan, counted from 1. Outside their range: "", "", -1 and 1. */
    public static native String DoGetBarString(long session, int index);
    public static native String DoGetBarStringType(long session, int index);
    public static native int DoGetBarStringRect(long session, int index, int what);
    public static native int DoGetBarStringQualityScore(long session, int index);

    public static native int DoGetLastError(long session);
    public static native int DoGetLastWinError(long session);

    public static native int DoLoadXMLSettings(long session, String pathOrText);
    public static native int DoSetScanRect(long session, int left, int top, int right, int bottom, int mode);

    // Generated from engine/settings_list.h by scripts/generate_settings.py.
    /** Read Codabar. Default: 1. */
    public void setReadCodabar(int value) { SetReadCodabar(session(), value); }
    public int getReadCodabar() { return GetReadCodabar(session()); }
    public static native int SetReadCodabar(long session, int value);
    public static native int GetReadCodabar(long session);

    /** Read Code 128 and GS1-128. Default: 1. */
    public void setReadCode128(int value) { SetReadCode128(session(), value); }
    public int getReadCode128() { return GetReadCode128(session()); }
    public static native int SetReadCode128(long session, int value);
    public static native int GetReadCode128(long session);

    /** Read Interleaved 2 of 5. Default: 1. */
    public void setReadCode25(int value) { SetReadCode25(session(), value); }
    public int getReadCode25() { return GetReadCode25(session()); }
    public static native int SetReadCode25(long session, int value);
    public static native int GetReadCode25(long session);

    /** Read the non-interleaved 2 of 5 codes: Industrial, IATA, Matrix and Datalogic. Default: 0. */
    public void setReadCode25ni(int value) { SetReadCode25ni(session(), value); }
    public int getReadCode25ni() { return GetReadCode25ni(session()); }
    public static native int SetReadCode25ni(long session, int value);
    public static native int GetReadCode25ni(long session);

    /** Read Code 39. Default: 1. */
    public void setReadCode39(int value) { SetReadCode39(session(), value); }
    public int getReadCode39() { return GetReadCode39(session()); }
    public static native int SetReadCode39(long session, int value);
    public static native int GetReadCode39(long session);

    /** Read Code 93. Default: 0. */
    public void setReadCode93(int value) { SetReadCode93(session(), value); }
    public int getReadCode93() { return GetReadCode93(session()); }
    public static native int SetReadCode93(long session, int value);
    public static native int GetReadCode93(long session);

    /** Read GS1 DataBar, in the variants that DatabarOptions selects. Default: 0. */
    public void setReadDatabar(int value) { SetReadDatabar(session(), value); }
    public int getReadDatabar() { return GetReadDatabar(session()); }
    public static native int SetReadDatabar(long session, int value);
    public static native int GetReadDatabar(long session);

    /** Read DataMatrix (ECC200). Default: 0. */
    public void setReadDataMatrix(int value) { SetReadDataMatrix(session(), value); }
    public int getReadDataMatrix() { return GetReadDataMatrix(session()); }
    public static native int SetReadDataMatrix(long session, int value);
    public static native int GetReadDataMatrix(long session);

    /** Read EAN-8. Default: 1. */
    public void setReadEAN8(int value) { SetReadEAN8(session(), value); }
    public int getReadEAN8() { return GetReadEAN8(session()); }
    public static native int SetReadEAN8(long session, int value);
    public static native int GetReadEAN8(long session);

    /** Read EAN-13, and with it UPC-A as an EAN-13 that begins with 0. Default: 1. */
    public void setReadEAN13(int value) { SetReadEAN13(session(), value); }
    public int getReadEAN13() { return GetReadEAN13(session()); }
    public static native int SetReadEAN13(long session, int value);
    public static native int GetReadEAN13(long session);

    /** Append the 2- or 5-digit supplement of an EAN or UPC symbol to its value. Default: 0. */
    public void setReadEAN13Supplemental(int value) { SetReadEAN13Supplemental(session(), value); }
    public int getReadEAN13Supplemental() { return GetReadEAN13Supplemental(session()); }
    public static native int SetReadEAN13Supplemental(long session, int value);
    public static native int GetReadEAN13Supplemental(long session);

    /** Read MicroPDF417. Default: 0. */
    public void setReadMicroPDF417(int value) { SetReadMicroPDF417(session(), value); }
    public int getReadMicroPDF417() { return GetReadMicroPDF417(session()); }
    public static native int SetReadMicroPDF417(long session, int value);
    public static native int GetReadMicroPDF417(long session);

    /** Read Patch codes. Default: 0. */
    public void setReadPatchCodes(int value) { SetReadPatchCodes(session(), value); }
    public int getReadPatchCodes() { return GetReadPatchCodes(session()); }
    public static native int SetReadPatchCodes(long session, int value);
    public static native int GetReadPatchCodes(long session);

    /** Read PDF417. Default: 0. */
    public void setReadPDF417(int value) { SetReadPDF417(session(), value); }
    public int getReadPDF417() { return GetReadPDF417(session()); }
    public static native int SetReadPDF417(long session, int value);
    public static native int GetReadPDF417(long session);

    /** Read QR Code. Default: 0. */
    public void setReadQRCode(int value) { SetReadQRCode(session(), value); }
    public int getReadQRCode() { return GetReadQRCode(session()); }
    public static native int SetReadQRCode(long session, int value);
    public static native int GetReadQRCode(long session);

    /** Read UPC-A, and report it as such rather than as EAN-13. Default: 0. */
    public void setReadUPCA(int value) { SetReadUPCA(session(), value); }
    public int getReadUPCA() { return GetReadUPCA(session()); }
    public static native int SetReadUPCA(long session, int value);
    public static native int GetReadUPCA(long session);

    /** Read UPC-E. Default: 1. */
    public void setReadUPCE(int value) { SetReadUPCE(session(), value); }
    public int getReadUPCE() { return GetReadUPCE(session()); }
    public static native int SetReadUPCE(long session, int value);
    public static native int GetReadUPCE(long session);

    /** 0 ends the scan at the first barcode of the document. Default: 1. */
    public void setMultipleRead(int value) { SetMultipleRead(session(), value); }
    public int getMultipleRead() { return GetMultipleRead(session()); }
    public static native int SetMultipleRead(long session, int value);
    public static native int GetMultipleRead(long session);

    /** Leave a page once it has given this many barcodes; 0 looks for all of them. Default: 1. */
    public void setMaxBarcodesPerPage(int value) { SetMaxBarcodesPerPage(session(), value); }
    public int getMaxBarcodesPerPage() { return GetMaxBarcodesPerPage(session()); }
    public static native int SetMaxBarcodesPerPage(long session, int value);
    public static native int GetMaxBarcodesPerPage(long session);

    /** Limit the block to this page, counted from 1; 0 is every page. Default: 0. */
    public void setPageNo(int value) { SetPageNo(session(), value); }
    public int getPageNo() { return GetPageNo(session()); }
    public static native int SetPageNo(long session, int value);
    public static native int GetPageNo(long session);

    /** Reading directions, added up: 1 left to right, 4 right to left, 2 and 8 the two vertical ones. Default: 15. */
    public void setScanDirection(int value) { SetScanDirection(session(), value); }
    public int getScanDirection() { return GetScanDirection(session()); }
    public static native int SetScanDirection(long session, int value);
    public static native int GetScanDirection(long session);

    /** Scan from the top of the page down, not from the bottom up. Default: 0. */
    public void setBarcodesAtTopOfPage(int value) { SetBarcodesAtTopOfPage(session(), value); }
    public int getBarcodesAtTopOfPage() { return GetBarcodesAtTopOfPage(session()); }
    public static native int SetBarcodesAtTopOfPage(long session, int value);
    public static native int GetBarcodesAtTopOfPage(long session);

    /** Read every n-th line. The lines that follow a hit are all read. Default: 1. */
    public void setLineJump(int value) { SetLineJump(session(), value); }
    public int getLineJump() { return GetLineJump(session()); }
    public static native int SetLineJump(long session, int value);
    public static native int GetLineJump(long session);

    /** When one barcode a page is wanted, first try a few widely spaced lines. Default: 1. */
    public void setUseFastScan(int value) { SetUseFastScan(session(), value); }
    public int getUseFastScan() { return GetUseFastScan(session()); }
    public static native int SetUseFastScan(long session, int value);
    public static native int GetUseFastScan(long session);

    /** Distance between the lines of the fast scan. Default: 25. */
    public void setFastScanLineJump(int value) { SetFastScanLineJump(session(), value); }
    public int getFastScanLineJump() { return GetFastScanLineJump(session()); }
    public static native int SetFastScanLineJump(long session, int value);
    public static native int GetFastScanLineJump(long session);

    /** Milliseconds after which a scan gives up; 0 is no limit. Default: 5000. */
    public void setTimeOut(int value) { SetTimeOut(session(), value); }
    public int getTimeOut() { return GetTimeOut(session()); }
    public static native int SetTimeOut(long session, int value);
    public static native int GetTimeOut(long session);

    /** Shortest linear value, in characters. Default: 4. */
    public void setMinLength(int value) { SetMinLength(session(), value); }
    public int getMinLength() { return GetMinLength(session()); }
    public static native int SetMinLength(long session, int value);
    public static native int GetMinLength(long session);

    /** Longest value. Default: 9999. */
    public void setMaxLength(int value) { SetMaxLength(session(), value); }
    public int getMaxLength() { return GetMaxLength(session()); }
    public static native int SetMaxLength(long session, int value);
    public static native int GetMaxLength(long session);

    /** Accept only values that consist of digits. Default: 0. */
    public void setReadNumeric(int value) { SetReadNumeric(session(), value); }
    public int getReadNumeric() { return GetReadNumeric(session()); }
    public static native int SetReadNumeric(long session, int value);
    public static native int GetReadNumeric(long session);

    /**
     * A POSIX extended regular expression that values must match, in any letter case. Empty accepts all. Default:
     * empty.
     */
    public void setPattern(String value) { SetPattern(session(), value); }
    public String getPattern() { return GetPattern(session()); }
    public static native String SetPattern(long session, String value);
    public static native String GetPattern(long session);

    /** 0 reports barcodes of equal type and value only once. Default: 1. */
    public void setAllowDuplicateValues(int value) { SetAllowDuplicateValues(session(), value); }
    public int getAllowDuplicateValues() { return GetAllowDuplicateValues(session()); }
    public static native int SetAllowDuplicateValues(long session, int value);
    public static native int GetAllowDuplicateValues(long session);

    /** Distance, in 1/300 inch, below which two equal readings are one barcode. Default: 180. */
    public void setMinSeparation(int value) { SetMinSeparation(session(), value); }
    public int getMinSeparation() { return GetMinSeparation(session()); }
    public static native int SetMinSeparation(long session, int value);
    public static native int GetMinSeparation(long session);

    /** Number of lines that must agree before a linear value is accepted outright. Default: 5. */
    public void setPrefOccurrence(int value) { SetPrefOccurrence(session(), value); }
    public int getPrefOccurrence() { return GetPrefOccurrence(session()); }
    public static native int SetPrefOccurrence(long session, int value);
    public static native int GetPrefOccurrence(long session);

    /** Number of lines that is enough for the best reading of a page that gave nothing else. Default: 2. */
    public void setMinOccurrence(int value) { SetMinOccurrence(session(), value); }
    public int getMinOccurrence() { return GetMinOccurrence(session()); }
    public static native int SetMinOccurrence(long session, int value);
    public static native int GetMinOccurrence(long session);

    /**
     * Report symbols seen but not decoded as UNREAD, added up: 1 linear, 4 QR Code, 8 PDF417. Any value but 0 includes
     * DataMatrix. Default: 0.
     */
    public void setReportUnreadBarcodes(int value) { SetReportUnreadBarcodes(session(), value); }
    public int getReportUnreadBarcodes() { return GetReportUnreadBarcodes(session()); }
    public static native int SetReportUnreadBarcodes(long session, int value);
    public static native int GetReportUnreadBarcodes(long session);

    /**
     * The form of 2-D values: 0 ISO 8859-1, 1 quoted-printable, 2 numeric character references, 3 UTF-8. Default: 3.
     */
    public void setEncoding(int value) { SetEncoding(session(), value); }
    public int getEncoding() { return GetEncoding(session()); }
    public static native int SetEncoding(long session, int value);
    public static native int GetEncoding(long session);

    /** Keep the check character in EAN, UPC, Code 39 and 2 of 5 values. Default: 0. */
    public void setShowCheckDigit(int value) { SetShowCheckDigit(session(), value); }
    public int getShowCheckDigit() { return GetShowCheckDigit(session()); }
    public static native int SetShowCheckDigit(long session, int value);
    public static native int GetShowCheckDigit(long session);

    /** The grey level, 1 to 255, that divides dark from light; 0 finds it for each page or line. Default: 0. */
    public void setColorThreshold(int value) { SetColorThreshold(session(), value); }
    public int getColorThreshold() { return GetColorThreshold(session()); }
    public static native int SetColorThreshold(long session, int value);
    public static native int GetColorThreshold(long session);

    /**
     * Effort on grey and colour pages: 0 makes them black and white first, 1 to 5 try ever more thresholds on each
     * line. Default: 2.
     */
    public void setColorProcessingLevel(int value) { SetColorProcessingLevel(session(), value); }
    public int getColorProcessingLevel() { return GetColorProcessingLevel(session()); }
    public static native int SetColorProcessingLevel(long session, int value);
    public static native int GetColorProcessingLevel(long session);

    /** Gamma in percent; 100 changes nothing. Default: 100. */
    public void setGammaCorrection(int value) { SetGammaCorrection(session(), value); }
    public int getGammaCorrection() { return GetGammaCorrection(session()); }
    public static native int SetGammaCorrection(long session, int value);
    public static native int GetGammaCorrection(long session);

    /** Smooth each page with a 3 by 3 filter. Default: 0. */
    public void setMedianFilter(int value) { SetMedianFilter(session(), value); }
    public int getMedianFilter() { return GetMedianFilter(session()); }
    public static native int SetMedianFilter(long session, int value);
    public static native int GetMedianFilter(long session);

    /** Remove black marks shorter than this many pixels from 1-bit pages; 0 removes none. Default: 0. */
    public void setNoiseReduction(int value) { SetNoiseReduction(session(), value); }
    public int getNoiseReduction() { return GetNoiseReduction(session()); }
    public static native int SetNoiseReduction(long session, int value);
    public static native int GetNoiseReduction(long session);

    /** Let NoiseReduction fill white specks as well. Default: 0. */
    public void setDespeckle(int value) { SetDespeckle(session(), value); }
    public int getDespeckle() { return GetDespeckle(session()); }
    public static native int SetDespeckle(long session, int value);
    public static native int GetDespeckle(long session);

    /** Make each line from three lines, three pixels apart. Default: 0. */
    public void setUseOverSampling(int value) { SetUseOverSampling(session(), value); }
    public int getUseOverSampling() { return GetUseOverSampling(session()); }
    public static native int SetUseOverSampling(long session, int value);
    public static native int GetUseOverSampling(long session);

    /** A space narrower than this many pixels is dropped ink; 0 decides line by line. Default: 0. */
    public void setMinSpaceBarWidth(int value) { SetMinSpaceBarWidth(session(), value); }
    public int getMinSpaceBarWidth() { return GetMinSpaceBarWidth(session()); }
    public static native int SetMinSpaceBarWidth(long session, int value);
    public static native int GetMinSpaceBarWidth(long session);

    /**
     * 2 or more finds the angles of a page's content and scans at up to DeskewMode - 1 of them. 1 scans the page as it
     * is; 0 does so along the slanted lines of SkewTolerance. Default: 2.
     */
    public void setDeskewMode(int value) { SetDeskewMode(session(), value); }
    public int getDeskewMode() { return GetDeskewMode(session()); }
    public static native int SetDeskewMode(long session, int value);
    public static native int GetDeskewMode(long session);

    /** With DeskewMode 0, how steep the slanted lines get: 0 (none) to 5. Default: 0. */
    public void setSkewTolerance(int value) { SetSkewTolerance(session(), value); }
    public int getSkewTolerance() { return GetSkewTolerance(session()); }
    public static native int SetSkewTolerance(long session, int value);
    public static native int GetSkewTolerance(long session);

    /** Read every n-th slanted line; at least 1. Default: 9. */
    public void setSkewLineJump(int value) { SetSkewLineJump(session(), value); }
    public int getSkewLineJump() { return GetSkewLineJump(session()); }
    public static native int SetSkewLineJump(long session, int value);
    public static native int GetSkewLineJump(long session);

    /** Follow a slanted or damaged linear symbol from one line onto its neighbours. Default: 1. */
    public void setSkewedLinear(int value) { SetSkewedLinear(session(), value); }
    public int getSkewedLinear() { return GetSkewedLinear(session()); }
    public static native int SetSkewedLinear(long session, int value);
    public static native int GetSkewedLinear(long session);

    /** Look for DataMatrix symbols that stand at an angle. Default: 1. */
    public void setSkewedDatamatrix(int value) { SetSkewedDatamatrix(session(), value); }
    public int getSkewedDatamatrix() { return GetSkewedDatamatrix(session()); }
    public static native int SetSkewedDatamatrix(long session, int value);
    public static native int GetSkewedDatamatrix(long session);

    /** Least blank margin of a symbol, in pixels; 0 is 1/11 inch. Default: 0. */
    public void setQuietZoneSize(int value) { SetQuietZoneSize(session(), value); }
    public int getQuietZoneSize() { return GetQuietZoneSize(session()); }
    public static native int SetQuietZoneSize(long session, int value);
    public static native int GetQuietZoneSize(long session);

    /** Turn the character pairs of full-ASCII Code 39 into the characters they stand for. Default: 0. */
    public void setExtendedCode39(int value) { SetExtendedCode39(session(), value); }
    public int getExtendedCode39() { return GetExtendedCode39(session()); }
    public static native int SetExtendedCode39(long session, int value);
    public static native int GetExtendedCode39(long session);

    /** Demand the modulo 43 check character of Code 39. Default: 0. */
    public void setCode39Checksum(int value) { SetCode39Checksum(session(), value); }
    public int getCode39Checksum() { return GetCode39Checksum(session()); }
    public static native int SetCode39Checksum(long session, int value);
    public static native int GetCode39Checksum(long session);

    /** 0 also reads Code 39 without start and stop characters. Default: 1. */
    public void setCode39NeedStartStop(int value) { SetCode39NeedStartStop(session(), value); }
    public int getCode39NeedStartStop() { return GetCode39NeedStartStop(session()); }
    public static native int SetCode39NeedStartStop(long session, int value);
    public static native int GetCode39NeedStartStop(long session);

    /** Guess at Code 39 characters whose bars have merged or split. Default: 0. */
    public void setErrorCorrection(int value) { SetErrorCorrection(session(), value); }
    public int getErrorCorrection() { return GetErrorCorrection(session()); }
    public static native int SetErrorCorrection(long session, int value);
    public static native int GetErrorCorrection(long session);

    /** Demand the modulo 10 check digit of 2 of 5. Default: 0. */
    public void setCode25Checksum(int value) { SetCode25Checksum(session(), value); }
    public int getCode25Checksum() { return GetCode25Checksum(session()); }
    public static native int SetCode25Checksum(long session, int value);
    public static native int GetCode25Checksum(long session);

    /**
     * Codabar's start and stop characters: 0 dropped, 1 as a-d and t, n, *, e, 2 those in capitals, 3 both as A-D.
     * Default: 1.
     */
    public void setShowCodabarStartStop(int value) { SetShowCodabarStartStop(session(), value); }
    public int getShowCodabarStartStop() { return GetShowCodabarStartStop(session()); }
    public static native int SetShowCodabarStartStop(long session, int value);
    public static native int GetShowCodabarStartStop(long session);

    /** Expand UPC-E values to their long form. Default: 1. */
    public void setConvertUPCEToEAN13(int value) { SetConvertUPCEToEAN13(session(), value); }
    public int getConvertUPCEToEAN13() { return GetConvertUPCEToEAN13(session()); }
    public static native int SetConvertUPCEToEAN13(long session, int value);
    public static native int GetConvertUPCEToEAN13(long session);

    /**
     * Added up: 2 DataBar, 4 Stacked, 8 Limited, 16 Expanded, 32 Expanded Stacked, 64 demand a quiet zone, 256 name the
     * variant in the type. Default: 255.
     */
    public void setDatabarOptions(int value) { SetDatabarOptions(session(), value); }
    public int getDatabarOptions() { return GetDatabarOptions(session()); }
    public static native int SetDatabarOptions(long session, int value);
    public static native int GetDatabarOptions(long session);

    /** Effort on DataMatrix: 1 to 6, the higher the slower. Default: 3. */
    public void setDataMatrixSearchLevel(int value) { SetDataMatrixSearchLevel(session(), value); }
    public int getDataMatrixSearchLevel() { return GetDataMatrixSearchLevel(session()); }
    public static native int SetDataMatrixSearchLevel(long session, int value);
    public static native int GetDataMatrixSearchLevel(long session);

    /** Rectangular sizes read: 0 none, 1 the usual ones, 2 more, 3 all. Default: 1. */
    public void setDataMatrixRectangleSupport(int value) { SetDataMatrixRectangleSupport(session(), value); }
    public int getDataMatrixRectangleSupport() { return GetDataMatrixRectangleSupport(session()); }
    public static native int SetDataMatrixRectangleSupport(long session, int value);
    public static native int GetDataMatrixRectangleSupport(long session);

    /** Dots per inch at which pages are rendered. The named setters ignore 0. Default: 300. */
    public void setPdfDpi(int value) { SetPdfDpi(session(), value); }
    public int getPdfDpi() { return GetPdfDpi(session()); }
    public static native int SetPdfDpi(long session, int value);
    public static native int GetPdfDpi(long session);

    /** Scan the image of a page that holds nothing else, without rendering the page. Default: 1. */
    public void setPdfImageOnly(int value) { SetPdfImageOnly(session(), value); }
    public int getPdfImageOnly() { return GetPdfImageOnly(session()); }
    public static native int SetPdfImageOnly(long session, int value);
    public static native int GetPdfImageOnly(long session);

    /** The password of encrypted documents. Default: empty. */
    public void setPdfPassword(String value) { SetPdfPassword(session(), value); }
    public String getPdfPassword() { return GetPdfPassword(session()); }
    public static native String SetPdfPassword(long session, String value);
    public static native String GetPdfPassword(long session);

    /** The PDFium library to load; empty looks in the usual places. Default: empty. */
    public void setPdfiumPath(String value) { SetPdfiumPath(session(), value); }
    public String getPdfiumPath() { return GetPdfiumPath(session()); }
    public static native String SetPdfiumPath(long session, String value);
    public static native String GetPdfiumPath(long session);

    /** 8 lets the library decide the polarity of each page that Debenu delivers. Default: 15. */
    public void setPdfImageExtractOptions(int value) { SetPdfImageExtractOptions(session(), value); }
    public int getPdfImageExtractOptions() { return GetPdfImageExtractOptions(session()); }
    public static native int SetPdfImageExtractOptions(long session, int value);
    public static native int GetPdfImageExtractOptions(long session);

    /**
     * For Debenu, added up: 8 no direct file access, 16 its PDFium renderer, 32 its own renderer, 64 only direct file
     * access, 128 leave files to PDFium. Default: 2.
     */
    public void setPdfImageRasterOptions(int value) { SetPdfImageRasterOptions(session(), value); }
    public int getPdfImageRasterOptions() { return GetPdfImageRasterOptions(session()); }
    public static native int SetPdfImageRasterOptions(long session, int value);
    public static native int GetPdfImageRasterOptions(long session);

    /** 1 makes Debenu render in black and white, any other value in colour. The named setters ignore 0. Default: 8. */
    public void setPdfBpp(int value) { SetPdfBpp(session(), value); }
    public int getPdfBpp() { return GetPdfBpp(session()); }
    public static native int SetPdfBpp(long session, int value);
    public static native int GetPdfBpp(long session);

    /**
     * Name template of the files into which a scanned document is split: %d is a file's number, %s its barcode. Empty
     * splits nothing. Default: empty.
     */
    public void setTifSplitPath(String value) { SetTifSplitPath(session(), value); }
    public String getTifSplitPath() { return GetTifSplitPath(session()); }
    public static native String SetTifSplitPath(long session, String value);
    public static native String GetTifSplitPath(long session);

    /**
     * A page with a barcode: 0 starts a file, 1 ends one, 2 separates two and is dropped, 3 is a file by itself, 4
     * starts a file if its value is new. 256 + n cuts every n pages. Default: 0.
     */
    public void setTifSplitMode(int value) { SetTifSplitMode(session(), value); }
    public int getTifSplitMode() { return GetTifSplitMode(session()); }
    public static native int SetTifSplitMode(long session, int value);
    public static native int GetTifSplitMode(long session);

    /** The file that receives a trace of every step; empty closes it. Default: empty. */
    public void setDebugTraceFile(String value) { SetDebugTraceFile(session(), value); }
    public String getDebugTraceFile() { return GetDebugTraceFile(session()); }
    public static native String SetDebugTraceFile(long session, String value);
    public static native String GetDebugTraceFile(long session);

    // End of the generated part.
}
