/*
 * Makes random symbols together with the value a reader has to give for them, worked out here and
 * not taken from the encoder. A row of kRetailKinds joins the settings a session needs and the
 * type name it reports to a function that draws one sample. The makers share the caller's
 * generator, so a seed fixes the whole series, and one draw more or less in a maker changes every
 * sample after it. The expected values depend on the settings in the same row, such as
 * ShowCheckDigit, so the two must change together.
 */
#include "tests/readers/linear/retail_samples.h"

#include <string_view>

namespace vemrak::test {

using Random = std::mt19937;

int random_between(Random& random, int low, int high) {
    // For 7 and 12 the remainder is 0 to 5, which gives 7 to 12. The high end must not lie below
    // the low one: at low - 1 the divisor would be 0. Unlike uniform_int_distribution, the
    // remainder gives the same numbers with every standard library.
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// The alphabet must not be empty, as its size is the divisor. A length of 0 gives an empty text.
std::string random_text_of(Random& random, int length, std::string_view alphabet) {
    std::string result;
    while (std::ssize(result) < length) result += alphabet[random() % alphabet.size()];
    return result;
}

std::string random_digits(Random& random, int length) {
    return random_text_of(random, length, "0123456789");
}

char gs1_check_digit(const std::string& number) {
    int sum = 0;
    // Weights 3 and 1 alternate from the right end, so one function fits numbers of any length and
    // leading zeros change nothing. 400638133393 sums to 89, (89 + 9) % 10 is 8, and '9' - 8 is
    // '1'. A sum of 90 gives '0'.
    for (size_t k = 0; k < number.size(); ++k) sum += (number[number.size() - 1 - k] - '0') * (k % 2 == 0 ? 3 : 1);
    return static_cast<char>('9' - (sum + 9) % 10);
}

namespace {

using enum Symbology;

Sample sample(Symbology symbology, const std::string& data, const std::string& value) {
    return {.symbol = {.symbology = symbology, .data = data, .heightModules = 20}, .value = value};
}

template <Symbology kSymbology, int kLengthStep>
Sample code25(Random& random) {
    // Both steps give 4 to 24 digits. With a step of 2 the count stays even, as Interleaved needs
    // because it encodes digits in pairs.
    const std::string number = random_digits(random, 4 + kLengthStep * random_between(random, 0, 20 / kLengthStep));
    return sample(kSymbology, number, number);
}

Sample codabar(Random& random) {
    std::string data = random_text_of(random, random_between(random, 4, 20), "0123456789-$:/.+");
    data.insert(0, random_text_of(random, 1, "ABCD"));
    data += random_text_of(random, 1, "ABCD");
    return sample(kCodabar, data, data);
}

template <Symbology kSymbology, int kLength>
Sample ean(Random& random) {
    const std::string number = random_digits(random, kLength);
    // The symbol's data goes to the encoder without the check digit; only the expected value has
    // it.
    return sample(kSymbology, number, number + gs1_check_digit(number));
}

// Each way of leaving out zeros is allowed only where no earlier one would do.
Sample upce(Random& random) {
    std::string d = random_digits(random, 5);
    const char last = random_digits(random, 1)[0];
    // With 3 last, a third digit of 0 to 2 would give a number that the first way already covers:
    // 41256 and 3 would mean 4120000056, the same as 41056 and 2. For the same reason the digit
    // before the zeros may not be 0 in the two ways after it.
    if (last == '3') d[2] = random_text_of(random, 1, "3456789")[0];
    if (last == '4') d[3] = random_text_of(random, 1, "123456789")[0];
    if (last >= '5') d[4] = random_text_of(random, 1, "123456789")[0];
    // The sixth digit tells where the zeros go, and each way yields ten digits. 42526 and 1 become
    // 42 + 1 + 0000 + 526 = 4210000526, with check digit 4, so the expected value is 042100005264.
    const std::string full = last <= '2'   ? d.substr(0, 2) + last + "0000" + d.substr(2)
                             : last == '3' ? d.substr(0, 3) + "00000" + d.substr(3)
                             : last == '4' ? d.substr(0, 4) + "00000" + d.substr(4)
                                           : d + "0000" + last;
    return sample(kUpcE, d + last, '0' + full + gs1_check_digit(full));
}

template <Sample (*kMake)(Random&)>
Sample with_supplement(Random& random) {
    Sample result = kMake(random);
    const std::string supplement = random_digits(random, random() % 2 == 0 ? 2 : 5);
    // The encoder takes the supplement after a plus sign, while the reader sets it off with a
    // space: 400638133393+12 is expected as 4006381333931 12.
    result.symbol.data += '+' + supplement;
    result.symbol.option2 = random_between(random, 7, 12);  // the gap
    result.symbol.heightModules = 40;
    result.value += ' ' + supplement;
    return result;
}

template <Symbology kSymbology>
Sample databar(Random& random) {
    std::string number = random_digits(random, 13);
    // DataBar Limited can hold only numbers that begin with 0 or 1.
    if (kSymbology == kDataBarLimited) number[0] = random_text_of(random, 1, "01")[0];
    return {.symbol = {.symbology = kSymbology, .data = number}, .value = "01" + number + gs1_check_digit(number)};
}

std::string gtin_field(Random& random, char indicator) {
    const std::string number = indicator + random_digits(random, 12);
    return "[01]" + number + gs1_check_digit(number);
}

// Fields that lead the encoder to each of its encodation methods.
std::string leading_fields(Random& random) {
    const auto pick = [&](std::vector<std::string> options) { return options[random() % options.size()]; };
    const int method = random_between(random, 0, 6);
    std::string data = method == 0 ? "" : gtin_field(random, method == 1 ? random_digits(random, 1)[0] : '9');
    if (method == 2) data += pick({"[3103]03", "[3103]01", "[3202]00", "[3203]01"});
    if (method == 3 || method == 4) data += pick({"[3100]07", "[3102]09", "[3201]05", "[3205]08"});
    // Completes the six digits of the measure, two of which came with the field's name above.
    if (method >= 2 && method <= 4) data += random_digits(random, 4);
    if (method == 4) data += pick({"[11]", "[13]", "[15]", "[17]"});
    if (method == 4) data += pick({"000101", "090315", "991231", "240229"});
    if (method >= 5) data += method == 5 ? "[3922]" : "[3931]978";
    if (method >= 5) data += random_digits(random, random_between(random, 1, 8));
    return data;
}

Sample expanded(Random& random) {
    constexpr std::string_view kAlphabets[] = {"0123456789", "0123456789ABCXYZ*,-./", "01AZaz!\"%&'()*+,-./:;<=>?_"};
    std::string data = leading_fields(random);
    // Method 0 has no leading fields, so it must get at least one here or the symbol would be
    // empty.
    if (data.empty() || random() % 2 == 0) {
        for (const char* ai : {"[10]", "[21]"}) {
            const std::string_view alphabet = kAlphabets[random() % 3];
            // The size is taken before the field is added. After a bare [01] field of 18
            // characters, [10] may get 8 more, which makes 30, and then [21] gets only 2 or 3.
            data += ai + random_text_of(random, random_between(random, 2, data.size() > 25 ? 3 : 8), alphabet);
            if (random() % 2 == 0) break;
        }
    }
    std::string value = data;
    // None of the alphabets has a square bracket, so this takes out only those around the field
    // names.
    std::erase_if(value, [](char c) { return c == '[' || c == ']'; });
    return {.symbol = {.symbology = kDataBarExpanded, .data = data, .input = Input::kGs1, .heightModules = 20},
            .value = value};
}

Sample expanded_stacked(Random& random) {
    Sample result;
    do {
        result = expanded(random);
        result.symbol.symbology = kDataBarExpandedStacked;
        result.symbol.option2 = random_between(random, 1, 5);  // pairs in a row
        result.symbol.heightModules = 60;
    } while (encode(result.symbol).size() == 1);
    // A sample whose data fitted into one row was drawn anew, data and row width both, so what is
    // returned is really stacked.
    return result;
}

constexpr char kCode25[] = "<ReadCode25ni>1</>";
constexpr char kRetail[] = "<ShowCheckDigit>1</><ConvertUPCEToEAN13>1</>";
constexpr char kSupplements[] =
    "<ShowCheckDigit>1</><ConvertUPCEToEAN13>1</><ReadEAN13Supplemental>1</><MaxBarcodesPerPage>0</>";
constexpr char kDatabar[] = "<ReadDatabar>1</><DatabarOptions>511</>";

}  // namespace

// The declaration in the header gives this constant external linkage; without it, it would be
// local to this file. The names become test names, so they must be unique and made of letters,
// digits and underscores.
const std::vector<SampleKind> kRetailKinds = {
    {"Interleaved", "CODE25", "", code25<kCode25Interleaved, 2>},
    {"Iata", "CODE25-IATA", kCode25, code25<kCode25Iata, 1>},
    {"Industrial", "CODE25-IND", kCode25, code25<kCode25Industrial, 1>},
    {"Datalogic", "CODE25-DLOG", kCode25, code25<kCode25DataLogic, 2>},
    {"Matrix", "CODE25-MATRIX", kCode25, code25<kCode25Matrix, 2>},
    {"Codabar", "CODABAR", "<ShowCodabarStartStop>3</>", codabar},
    {"Ean13", "EAN13", kRetail, ean<kEan, 12>},
    {"Ean8", "EAN8", kRetail, ean<kEan, 7>},
    {"UpcA", "UPCA", "<ShowCheckDigit>1</><ReadUPCA>1</>", ean<kUpcA, 11>},
    {"UpcE", "UPCE", kRetail, upce},
    {"Ean13WithSupplement", "EAN13", kSupplements, with_supplement<ean<kEan, 12>>},
    {"Ean8WithSupplement", "EAN8", kSupplements, with_supplement<ean<kEan, 7>>},
    {"UpcEWithSupplement", "UPCE", kSupplements, with_supplement<upce>},
    {"Databar", "DATABAR-RSS-14", kDatabar, databar<kDataBar>},
    {"DatabarStacked", "DATABAR-RSS14-STACKED", kDatabar, databar<kDataBarStacked>},
    {"DatabarStackedOmni", "DATABAR-RSS14-STACKED", kDatabar, databar<kDataBarStackedOmni>},
    {"DatabarLimited", "DATABAR-RSS-LIMITED", kDatabar, databar<kDataBarLimited>},
    {"DatabarExpanded", "DATABAR-RSS-EXPANDED", kDatabar, expanded},
    {"DatabarExpandedStacked", "DATABAR-RSS-EXPANDED-STACKED", kDatabar, expanded_stacked},
};

}  // namespace vemrak::test
