// Draws every QR Code version at every level and every DataMatrix size, scans each through the exported functions
// and counts what is read, missed and read wrong. From the root of a tree built with the tests:
//
//     cmake --build build --target matrix_sweep && build/matrix_sweep [qr] [datamatrix] [variants] [-v]
//
// With no name it sweeps all three. Upright at 4 pixels a module (-p PIXELS for others), random data (-s SEED for
// other data) filling 60 to 95 percent of the capacity; a QR symbol is drawn once in each of its data modes with a
// random mask, a DataMatrix once with data that suit each encodation. The variants are a few of both turned, mirrored
// and light on dark. -v names every failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "readers/matrix/datamatrix_sizes.h"
#include "readers/matrix/qr_tables.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

constexpr int kDataMatrixSizes = 48;     // libzint's size numbers, from 1
constexpr int kQrCharacterLimit = 4085;  // a longer text does not fit the reader's value
const std::string kQrSettings = "<ReadQRCode>1</>";
const std::string kDataMatrixSettings = "<ReadDataMatrix>1</><DataMatrixRectangleSupport>3</>";

bool verbose = false;
int modulePixels = 4;
std::mt19937 random_numbers(2041);

struct Tally {
    int read = 0;
    int missed = 0;
    int wrong = 0;

    Tally& operator+=(const Tally& other) {
        read += other.read;
        missed += other.missed;
        wrong += other.wrong;
        return *this;
    }
};

std::string random_text(std::string_view alphabet, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += alphabet[random_numbers() % alphabet.size()];
    return text;
}

// Characters of several bytes each, such as the kanji in UTF-8; `alphabet` lists them one after the other.
std::string random_characters(std::string_view alphabet, int bytesEach, int length) {
    std::string text;
    const size_t count = alphabet.size() / bytesEach;
    for (int i = 0; i < length; ++i) text += alphabet.substr(random_numbers() % count * bytesEach, bytesEach);
    return text;
}

double random_fill() {
    return std::uniform_real_distribution<double>(0.6, 0.95)(random_numbers);
}

// Scans `page` and says how it went; the value is compared as bytes when `raw`.
Tally scan(Session& session, const Image& page, const std::string& expected, bool raw, const std::string& name) {
    Barcodes found;
    try {
        found = session.scan(page);
    } catch (const std::exception& error) {
        std::printf("  %s: the scan failed: %s\n", name.c_str(), error.what());
        return {.missed = 1};
    }
    bool right = false, wrong = false;
    for (size_t i = 0; i < found.size(); ++i) {
        const std::string value = raw ? session.raw_value(static_cast<int>(i) + 1) : found[i].value;
        (value == expected ? right : wrong) = true;
    }
    if (wrong) {
        for (const Barcode& barcode : found) {
            std::printf("  %s: WRONG, %s \"%.60s\"\n", name.c_str(), barcode.type.c_str(), barcode.value.c_str());
        }
        return {.wrong = 1};
    }
    if (!right) {
        if (verbose) std::printf("  %s: missed\n", name.c_str());
        return {.missed = 1};
    }
    return {.read = 1};
}

// The data of one QR mode: characters drawn from what the mode encodes, and the bits each costs.
struct QrMode {
    const char* name;
    std::function<std::string(int)> make;
    double bitsEach;
    int countBits[3];  // for versions 1-9, 10-26, 27-40
};

const char kKanji[] =
    "日本語漢字東京大阪名古屋京都神戸横浜札幌福岡仙台広島読書点茗会社員学校先生電話番号住所氏名年月時分秒"
    "あいうえおかきくけこアイウエオカキクケコ";

const QrMode kQrModes[] = {
    {"numeric", [](int n) { return random_text("0123456789", n); }, 10.0 / 3, {10, 12, 14}},
    {"alphanumeric",
     [](int n) { return random_text("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", n); },
     5.5,
     {9, 11, 13}},
    {"byte", [](int n) { return random_text("abcdefghijklmnopqrstuvwxyz,;!?()=_", n); }, 8, {8, 16, 16}},
    {"kanji", [](int n) { return random_characters(kKanji, 3, n); }, 13, {8, 10, 12}},
};

int qr_characters(const QrMode& mode, int version, QrLevel level) {
    const int countWidth = mode.countBits[version <= 9 ? 0 : version <= 26 ? 1 : 2];
    const int bits = 8 * qr_capacity(QrModel::k2, version, level).data_codewords() - 4 - countWidth;
    return std::clamp(static_cast<int>(bits * random_fill() / mode.bitsEach), 1, kQrCharacterLimit);
}

Symbol qr_symbol(std::string data, int version, QrLevel level, int mask) {
    return {.symbology = Symbology::kQrCode,
            .data = std::move(data),
            .option1 = static_cast<int>(level) + 1,
            .option2 = version,
            .option3 = (mask + 1) << 8,
            .input = Input::kUtf8,
            .modulePixels = modulePixels};
}

Tally sweep_qr() {
    std::printf("QR Code, read/missed/wrong over the %zu modes\nversion        L        M        Q        H\n",
                std::size(kQrModes));
    Session session(kQrSettings);
    Tally total;
    for (int version = 1; version <= kQrMaxVersion; ++version) {
        std::string line;
        for (const QrLevel level : {QrLevel::kL, QrLevel::kM, QrLevel::kQ, QrLevel::kH}) {
            Tally tally;
            for (const QrMode& mode : kQrModes) {
                const int mask = static_cast<int>(random_numbers() % 8);
                const Symbol symbol = qr_symbol(mode.make(qr_characters(mode, version, level)), version, level, mask);
                char name[80];
                std::snprintf(name, sizeof name, "version %d-%c %s, mask %d, %zu bytes", version, "LMQH"[int(level)],
                              mode.name, mask, symbol.data.size());
                tally += scan(session, draw(symbol), symbol.data, false, name);
            }
            char cell[16];
            std::snprintf(cell, sizeof cell, " %2d/%d/%d", tally.read, tally.missed, tally.wrong);
            line += cell;
            total += tally;
        }
        std::printf("%7d %s\n", version, line.c_str());
    }
    return total;
}

// Data that libzint puts mostly in one encodation, and how many characters a data codeword holds in it.
struct DataMatrixData {
    const char* name;
    std::function<std::string(int)> make;
    double perCodeword;
    bool raw;
};

const DataMatrixData kDataMatrixData[] = {
    {"ASCII digits", [](int n) { return random_text("0123456789", n); }, 2, false},
    {"C40", [](int n) { return random_text("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ", n); }, 1.5, false},
    {"Text", [](int n) { return random_text("0123456789abcdefghijklmnopqrstuvwxyz ", n); }, 1.5, false},
    {"X12", [](int n) { return random_text("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*> \r", n); }, 1.5, false},
    {"EDIFACT", [](int n) { return random_text("0123456789ABCDEFGHIJ!\"#&'()+,-./:;<=>?@[\\]^", n); }, 4.0 / 3, false},
    {"Base 256",
     [](int n) {
         std::string bytes(n, '\xFF');  // not UTF-8, which the reader would otherwise decode
         for (size_t i = 1; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random_numbers() % 256);
         return bytes;
     },
     1, true},
};

const DataMatrixSize& datamatrix_size(int number) {
    const ModuleGrid grid = encode({.symbology = Symbology::kDataMatrix, .data = "1", .option2 = number});
    return *find_datamatrix_size(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()));
}

// Fills the symbol to a random part of its capacity, less where libzint's encodation needs more room.
Symbol datamatrix_symbol(const DataMatrixData& data, int number) {
    int length =
        std::max(1, static_cast<int>(datamatrix_size(number).dataCodewords * data.perCodeword * random_fill()));
    for (;; length = length * 9 / 10) {
        Symbol symbol = {.symbology = Symbology::kDataMatrix,
                         .data = data.make(std::max(1, length)),
                         .option2 = number,
                         .modulePixels = modulePixels};
        try {
            encode(symbol);
            return symbol;
        } catch (const std::invalid_argument&) {
            if (length <= 1) throw;
        }
    }
}

Tally sweep_datamatrix() {
    std::printf("DataMatrix, read/missed/wrong over the %zu kinds of data\n", std::size(kDataMatrixData));
    Session session(kDataMatrixSettings);
    Tally total;
    for (int number = 1; number <= kDataMatrixSizes; ++number) {
        const DataMatrixSize& size = datamatrix_size(number);
        Tally tally;
        for (const DataMatrixData& data : kDataMatrixData) {
            const Symbol symbol = datamatrix_symbol(data, number);
            char name[80];
            std::snprintf(name, sizeof name, "%dx%d %s, %zu bytes", size.rows, size.columns, data.name,
                          symbol.data.size());
            tally += scan(session, draw(symbol), symbol.data, data.raw, name);
        }
        std::printf("%3dx%-3d %d/%d/%d\n", size.rows, size.columns, tally.read, tally.missed, tally.wrong);
        total += tally;
    }
    return total;
}

struct Variant {
    const char* name;
    Image (*change)(const Image&);
};

const Variant kVariants[] = {
    {"turned once", [](const Image& page) { return page.turned(1); }},
    {"turned twice", [](const Image& page) { return page.turned(2); }},
    {"turned three times", [](const Image& page) { return page.turned(3); }},
    {"mirrored", [](const Image& page) { return page.mirrored(); }},
    {"light on dark", [](const Image& page) { return page.inverted().padded(40); }},
    {"mirrored light on dark", [](const Image& page) { return page.mirrored().inverted().padded(40); }},
};

Tally sweep_variants() {
    std::printf("Variants, read/missed/wrong\n");
    Session qrSession(kQrSettings), dataMatrixSession(kDataMatrixSettings);
    Tally total;
    for (const Variant& variant : kVariants) {
        Tally qr, dataMatrix;
        for (const int version : {1, 2, 6, 7, 14, 22, 40}) {
            const QrMode& mode = kQrModes[version % std::size(kQrModes)];
            const Symbol symbol =
                qr_symbol(mode.make(qr_characters(mode, version, QrLevel::kM)), version, QrLevel::kM, version % 8);
            const std::string name = "version " + std::to_string(version) + "-M " + variant.name;
            qr += scan(qrSession, variant.change(draw(symbol)), symbol.data, false, name);
        }
        for (const int number : {1, 4, 10, 24, 25, 28, 31, 48}) {
            const DataMatrixData& data = kDataMatrixData[number % std::size(kDataMatrixData)];
            const Symbol symbol = datamatrix_symbol(data, number);
            const DataMatrixSize& size = datamatrix_size(number);
            const std::string name =
                std::to_string(size.rows) + "x" + std::to_string(size.columns) + " " + data.name + " " + variant.name;
            dataMatrix += scan(dataMatrixSession, variant.change(draw(symbol)), symbol.data, data.raw, name);
        }
        std::printf("%-24s QR %d/%d/%d  DataMatrix %d/%d/%d\n", variant.name, qr.read, qr.missed, qr.wrong,
                    dataMatrix.read, dataMatrix.missed, dataMatrix.wrong);
        total += qr;
        total += dataMatrix;
    }
    return total;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    std::vector<std::string> sweeps;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc) {
            modulePixels = std::stoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            random_numbers.seed(std::stoul(argv[++i]));
        } else {
            sweeps.emplace_back(argv[i]);
        }
    }
    if (sweeps.empty()) sweeps = {"qr", "datamatrix", "variants"};

    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : sweeps) {
        Tally tally;
        if (name == "qr") {
            tally = sweep_qr();
        } else if (name == "datamatrix") {
            tally = sweep_datamatrix();
        } else if (name == "variants") {
            tally = sweep_variants();
        } else {
            std::fprintf(stderr, "usage: %s [qr] [datamatrix] [variants] [-v] [-s SEED] [-p PIXELS]\n", argv[0]);
            return 2;
        }
        std::printf("%s: %d read, %d missed, %d wrong\n\n", name.c_str(), tally.read, tally.missed, tally.wrong);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.0f seconds\n", seconds);
}
