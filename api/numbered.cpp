// The session interface with numbered parameters.
#include <algorithm>

#include "api/session.h"
#include "engine/page_scan.h"
#include "engine/properties.h"
#include "engine/results.h"
#include "input/bitmap_copy.h"
#include "input/entries.h"

using namespace vemrak;

namespace {

PropertyId property_of(int number) {
    return static_cast<PropertyId>(static_cast<uint16_t>(number));
}

template <typename Scan>
int16_t read_into_arrays(BarcodeInstance& session, VemrakTexts* values, VemrakTexts* types, Scan scan) {
    session.count = 0;  // the results that it counted are about to be replaced
    const int count = guarded<int>(kOutOfMemory, scan);
    if (count >= 0) record_split_error(session);
    if (values) *values = result_values(*session.engine).data();
    if (types) *types = result_types(*session.engine).data();
    return static_cast<int16_t>(std::min<int>(count, INT16_MAX));
}

}  // namespace

VemrakSession win32VKCreateBarCodeSession() {
    return mtCreateBarcodeInstance();
}

void win32VKFreeBarCodeSession(VemrakSession session) {
    mtDestroyBarcodeInstance(session);
}

void win32VKSetParameter(VemrakSession session, int number, const void* value) {
    _vk_set_property(*session->engine, property_of(number), value);
}

void win32VKGetParameter(VemrakSession session, int number, void* buffer) {
    _vk_get_property(*session->engine, property_of(number), buffer);
}

int16_t win32VKReadBarCode(VemrakSession session, const char* path, const char* type, VemrakTexts* values,
                           VemrakTexts* types) {
    return read_into_arrays(*session, values, types,
                            [&] { return VKReadBarCode(*session->engine, path ? path : "", type); });
}

int16_t win32VKReadBarCodeFromBitmap(VemrakSession session, const VemrakBitmap* bitmap, float resolution,
                                     VemrakTexts* values, VemrakTexts* types, int16_t photometric) {
    return read_into_arrays(*session, values, types, [&] {
        begin_source(*session->engine, "");
        if (!bitmap) return fail_with(*session->engine, kGeneralFailure);
        return _vk_scan_user_bitmap(*session->engine, engine_bitmap(*bitmap), resolution,
                                    static_cast<uint16_t>(photometric));
    });
}
