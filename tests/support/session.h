// The library as a host sees it: a session used through the exported functions alone.
#pragma once

#include <vemrak/barcode.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "tests/support/image.h"

namespace vemrak::test {

struct Barcode {
    std::string type;
    std::string value;
    int page = 0;  // from 1
    int left = 0, top = 0, right = 0, bottom = 0;
    int direction = 0;
    int hits = 0;
    int quality = 0;  // 1 to 5

    bool operator==(const Barcode&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Barcode& barcode);

using Barcodes = std::vector<Barcode>;
using Texts = std::vector<std::string>;

// For one-line comparisons: EXPECT_EQ(values(found), Texts{"A1"}), EXPECT_EQ(typed_values(found), Texts{"CODE39:A1"}).
Texts values(const Barcodes& barcodes);
Texts typed_values(const Barcodes& barcodes);

class Session {
public:
    // `settings` is XML text, in the short form "<ReadQRCode>1</><MaxThreads>1</>" or as a whole settings file.
    // Settings that the library refuses throw std::invalid_argument.
    explicit Session(const std::string& settings = "");
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    VemrakSession handle() const { return handle_; }
    Session& load(const std::string& settings);
    Session& set(const std::string& key, int value);

    // A failed scan throws std::runtime_error, so that it cannot pass for a page without barcodes. Tests of failures
    // call the exported function with handle().
    Barcodes scan(const Image& page, Depth depth = Depth::kGrey);
    Barcodes scan_file(const std::string& path);

    Barcodes results(int count) const;           // of the last scan, which returned `count`
    std::string raw_value(int index = 1) const;  // the bytes of a binary value

private:
    VemrakSession handle_;
};

}  // namespace vemrak::test
