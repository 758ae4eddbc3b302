/*
 * Makes sessions for the fuzz targets and lets the fuzz input disturb their settings. A new
 * session starts with its readers on, one thread and a short time-out. Arbitrary settings come
 * afterwards and may overwrite any of these, so the time-out and the thread count are put right
 * once the last one is set.
 */
#include "tests/fuzz/session_settings.h"

#include <cstdlib>

#include "tests/support/numeric_settings.h"

namespace vemrak::fuzz {
namespace {

constexpr int32_t kTimeOutMilliseconds = 400;

}  // namespace

VemrakSession new_fuzzing_session() {
    const VemrakSession session = mtCreateBarcodeInstance();
    if (!session) std::abort();
    constexpr PropertyId kReaders[] = {
        PropertyId::ReadCodabar,     PropertyId::ReadCode128, PropertyId::ReadCode25,      PropertyId::ReadCode25ni,
        PropertyId::ReadCode39,      PropertyId::ReadCode93,  PropertyId::ReadDatabar,     PropertyId::ReadDataMatrix,
        PropertyId::ReadEAN8,        PropertyId::ReadEAN13,   PropertyId::ReadMicroPDF417, PropertyId::ReadPatchCodes,
        PropertyId::ReadPDF417,      PropertyId::ReadQRCode,  PropertyId::ReadUPCA,        PropertyId::ReadUPCE,
        PropertyId::ReadShortCode128};
    for (const PropertyId id : kReaders) test::set_numeric_setting(session, id, 1);
    test::set_numeric_setting(session, PropertyId::MaxThreads, 1);
    test::set_numeric_setting(session, PropertyId::TimeOut, kTimeOutMilliseconds);
    return session;
}

void set_arbitrary_settings(VemrakSession session, FuzzInput& input, int count) {
    for (int i = 0; i < count && !input.empty(); ++i) {
        const test::NumericSetting& setting =
            test::kNumericSettings[input.take_in(0, static_cast<int>(test::kNumericSettings.size()) - 1)];
        // Four bytes cover the whole int32_t range, so negative and huge values occur too.
        test::set_numeric_setting(session, setting.id, static_cast<int32_t>(input.take_number(4)));
    }
    // Stays 0 if the call below writes nothing, and the limit is then set anyway.
    int32_t timeOut = 0;
    win32VKGetParameter(session, static_cast<int>(PropertyId::TimeOut), &timeOut);
    // Values from 1 to 400 are kept: 250 stays, while 0, -5 and 5000 all become 400.
    if (timeOut <= 0 || timeOut > kTimeOutMilliseconds)
        test::set_numeric_setting(session, PropertyId::TimeOut, kTimeOutMilliseconds);
    test::set_numeric_setting(session, PropertyId::MaxThreads, 1);
}

}  // namespace vemrak::fuzz
