import Vemrak.Barcode;

/**
 * Prints the barcodes of the files named on the command line:
 *
 * <pre>java -Djava.library.path=build -cp build/vemrak.jar examples/Scan.java letter.tif</pre>
 */
public class Scan {
    public static void main(String[] files) throws Barcode.ScanException {
        try (Barcode barcode = new Barcode()) {
            barcode.setReadQRCode(1);
            barcode.setReadDataMatrix(1);
            barcode.setReadPDF417(1);
            barcode.setMaxBarcodesPerPage(0);
            for (String file : files) {
                for (Barcode.Result result : barcode.scan(file)) System.out.println(file + ": " + result);
            }
        }
    }
}
