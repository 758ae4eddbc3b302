// Settings files given as text, written back out, and used for a scan of a small striped page.
#include <vemrak/barcode.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/private_folder.h"
#include "tests/fuzz/session_settings.h"

namespace {

constexpr int kSide = 48;

std::array<uint8_t, kSide * kSide> striped_page() {
    std::array<uint8_t, kSide * kSide> page{};
    for (int i = 0; i < kSide * kSide; ++i) page[i] = (i % kSide) / 3 % 2 ? 0 : 255;
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!vemrak::fuzz::names_only_local_files(text)) return -1;
    if (!text.starts_with('<')) text.insert(0, 1, '<');  // text, not the path of a file
    vemrak::fuzz::enter_private_folder();

    const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    mtLoadXMLSettings(session, text.c_str(), 1);
    mtExportXMLSettings(session, "exported.xml");
    mtLoadXMLSettings(session, "exported.xml", 1);

    static const auto page = striped_page();
    constexpr int32_t kTimeOutMilliseconds = 200;
    win32VKSetParameter(session, 102, &kTimeOutMilliseconds);  // TimeOut
    mtScanBarCodeFromBitmapA(session, 0, kSide, kSide, kSide, 1, 8, page.data());
    mtDestroyBarcodeInstance(session);
    return 0;
}
