// Batch jobs: their settings, the files and folders that they name, and results written in either format.
#include <vemrak/barcode.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/fuzz/private_folder.h"
#include "tests/fuzz/session_settings.h"

namespace {

// A small 8-bit BMP of stripes, for a job to name as "page.bmp" or find in the folder ".".
void write_page() {
    constexpr int kSide = 32, kHeaderBytes = 14 + 40 + 256 * 4;
    std::ofstream file("page.bmp", std::ios::binary);
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.put(static_cast<char>(value >> 8 * i));
    };
    file << "BM";
    put(kHeaderBytes + kSide * kSide, 4), put(0, 4), put(kHeaderBytes, 4);
    put(40, 4), put(kSide, 4), put(kSide, 4), put(1, 2), put(8, 2), put(0, 4), put(kSide * kSide, 4);
    put(7874, 4), put(7874, 4), put(256, 4), put(0, 4);
    for (uint32_t grey = 0; grey < 256; ++grey) put(grey * 0x010101, 4);
    for (int i = 0; i < kSide * kSide; ++i) file.put(static_cast<char>(i % kSide / 2 % 2 ? 0 : 255));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!vemrak::fuzz::names_only_local_files(text)) return -1;
    vemrak::fuzz::enter_private_folder();
    static const bool written = (write_page(), true);
    (void)written;
    std::ofstream("job.xml", std::ios::binary) << text;

    const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    mtProcessXML(session, "job.xml", data[0] & 1 ? "results.xml" : "results.csv", 1);
    mtDestroyBarcodeInstance(session);
    return 0;
}
