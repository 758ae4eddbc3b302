import Vemrak.Barcode;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.List;
import java.util.Objects;

/** Runs in the folder that draw_fixtures has filled. */
public class BarcodeTest {
    private static final String PARCEL = "\uD83D\uDCE6";

    public static void main(String[] arguments) throws Exception {
        everyNativeBinds();
        numbersKeepTheirWidths();
        scansPathsAndBytes();
        textsSurviveBothWays();
        failuresAreExceptions();
    }

    private static void expect(Object actual, Object expected) {
        if (!Objects.equals(actual, expected)) throw new AssertionError(actual + " should be " + expected);
    }

    /** Each is called with zeros and nulls, which must be harmless too. */
    private static void everyNativeBinds() throws Exception {
        long session = Barcode.CreateSession();
        int natives = 0;
        for (Method method : Barcode.class.getDeclaredMethods()) {
            if (!Modifier.isNative(method.getModifiers())) continue;
            natives++;
            if (method.getName().endsWith("Session")) continue;
            Class<?>[] types = method.getParameterTypes();
            Object[] arguments = new Object[types.length];
            arguments[0] = session;
            for (int i = 1; i < types.length; i++) arguments[i] = types[i] == int.class ? 0 : null;
            method.invoke(null, arguments);
        }
        Barcode.FreeSession(session);
        expect(natives, 154);
    }

    private static void numbersKeepTheirWidths() {
        long session = Barcode.CreateSession();
        expect(Barcode.SetTimeOut(session, 40000), 40000);
        expect(Barcode.GetTimeOut(session), 40000);
        expect(Barcode.SetReadCode39(session, -1), -1);
        expect(Barcode.GetReadCode39(session), 0xFFFF);
        expect(Barcode.SetMinLength(session, 0xFFFF), -1);
        expect(Barcode.GetMinLength(session), -1);
        expect(Barcode.SetDespeckle(session, -1), 0xFFFF);
        expect(Barcode.SetPdfDpi(session, 0x10000), 0);
        expect(Barcode.GetPdfDpi(session), 300);
        expect(Barcode.DoGetBarStringRect(session, 1, Barcode.WIDTH), -1);
        Barcode.FreeSession(session);
    }

    private static void scansPathsAndBytes() throws Exception {
        try (Barcode barcode = new Barcode()) {
            List<Barcode.Result> results = barcode.scan("pages.tif");
            expect(results.size(), 1);
            Barcode.Result result = results.get(0);
            expect(result.type + " " + result.value + " " + result.page, "CODE128 JAVA-1 2");
            expect(result.width > 200 && result.height > 0 && result.height < result.width, true);
            expect(barcode.scan(Files.readAllBytes(Path.of("pages.tif"))).toString(), results.toString());

            barcode.setScanRect(0, 0, 30, 100, true);
            expect(barcode.scan("pages.tif").size(), 0);
            expect(barcode.getLastError(), 0);
        }
        try (Barcode barcode = new Barcode()) {
            expect(barcode.scan("broken.tif").toString(), "[CODE128 \"JAVA-1\" on page 1 at 66, 66]");
            expect(barcode.getLastError(), Barcode.DAMAGED_DOCUMENT);
        }
    }

    private static void textsSurviveBothWays() throws Exception {
        try (Barcode barcode = new Barcode()) {
            expect(barcode.loadSettings("<ReadDataMatrix>1</><PdfPassword>" + PARCEL + "\u00E9</>"), true);
            expect(barcode.getPdfPassword(), PARCEL + "\u00E9");

            Files.copy(Path.of("unicode.tif"), Path.of(PARCEL + ".tif"), StandardCopyOption.REPLACE_EXISTING);
            expect(barcode.scan(PARCEL + ".tif").get(0).value, "caf\u00E9 " + PARCEL);

            expect(barcode.scan("binary.tif").get(0).value, "\u00FF\0\u00E9z\u00F0\u009F");
            barcode.setEncoding(0); // single bytes, which are not UTF-8
            expect(barcode.scan("binary.tif").get(0).value, "\u00FF\u00E9z\u00F0\u009F");
        }
    }

    private static void failuresAreExceptions() {
        Barcode barcode = new Barcode();
        try {
            barcode.scan("pages.tif\0.missing");
            throw new AssertionError("a zero character cut the path short");
        } catch (Barcode.ScanException failure) {
            expect(failure.error, -1);
        }
        barcode.close();
        barcode.close();
        try {
            barcode.getMinLength();
            throw new AssertionError("a closed session was used");
        } catch (IllegalStateException expected) {
            // as it should be
        }
    }
}
