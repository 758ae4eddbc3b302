// Batch jobs: their settings, the files and folders that they name, and results written in either format.
#include <vemrak/barcode.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/fuzz/private_folder.h"
#include "tests/fuzz/session_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!vemrak::fuzz::names_only_local_files(text)) return -1;
    vemrak::fuzz::enter_private_folder();
    std::ofstream("job.xml", std::ios::binary) << text;

    const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    mtProcessXML(session, "job.xml", data[0] & 1 ? "results.xml" : "results.csv", 1);
    mtDestroyBarcodeInstance(session);
    return 0;
}
