// The named getters and setters, expanded from the list of settings.
#include "api/session.h"
#include "engine/properties.h"

using namespace vemrak;

namespace {

// The session's copy of a numeric setting, where the named setter keeps one in step.
int16_t* cached_copy(BarcodeInstance& session, PropertyId id) {
    switch (id) {
#define CACHED(name)       \
    case PropertyId::name: \
        return &session.cached.name
        CACHED(BitmapResolution);
        CACHED(Photometric);
        CACHED(PdfBpp);
        CACHED(PdfDpi);
        CACHED(PdfImageExtractOptions);
        CACHED(PdfImageRasterOptions);
        CACHED(PdfLocking);
#undef CACHED
        default:
            return nullptr;
    }
}

int32_t get_setting(BarcodeInstance& session, PropertyId id) {
    // A scan of a BMP file or a DIB leaves the image's own values in these copies, and the host can ask for them.
    if (id == PropertyId::BitmapResolution || id == PropertyId::Photometric) return *cached_copy(session, id);
    return get_number(*session.engine, id);
}

void set_setting(BarcodeInstance& session, PropertyId id, int32_t value) {
    if (value == 0 && (id == PropertyId::PdfBpp || id == PropertyId::PdfDpi)) return;
    set_number(*session.engine, id, value);
    if (int16_t* copy = cached_copy(session, id)) *copy = static_cast<int16_t>(value);
}

const char* get_text_setting(BarcodeInstance& session, PropertyId id) {
    return get_text(*session.engine, id);
}

void set_text_setting(BarcodeInstance& session, PropertyId id, const char* text) {
    _vk_set_property(*session.engine, id, text);
    if (id != PropertyId::PdfPassword) return;
    guarded(false, [&] {
        session.cached.PdfPassword = session.engine->engine.PdfPassword;
        return true;
    });
}

float get_ratio(BarcodeInstance& session, PropertyId id) {
    float ratio = 0;
    _vk_get_property(*session.engine, id, &ratio);
    return ratio;
}

// The engine has no use for either ratio.
void ignore_ratio(BarcodeInstance&, PropertyId, double) {}

}  // namespace

// The accessors column of the list: the setter's argument, the setter's result and the getter's result.
#define ACCESSORS_None(name)
#define ACCESSORS_Switch(name) BOTH_FORMS(name, int32_t, int32_t, int16_t, get_setting, set_setting)
#define ACCESSORS_WideSwitch(name) BOTH_FORMS(name, int32_t, int32_t, int32_t, get_setting, set_setting)
#define ACCESSORS_Number(name) BOTH_FORMS(name, int16_t, int16_t, int16_t, get_setting, set_setting)
#define ACCESSORS_WideNumber(name) BOTH_FORMS(name, int16_t, int32_t, int32_t, get_setting, set_setting)
#define ACCESSORS_Int32(name) BOTH_FORMS(name, int32_t, int32_t, int32_t, get_setting, set_setting)
#define ACCESSORS_Ratio(name) BOTH_FORMS(name, double, double, double, get_ratio, ignore_ratio)
#define ACCESSORS_Text(name) BOTH_FORMS(name, const char*, const char*, const char*, get_text_setting, set_text_setting)
#define ACCESSORS_MtWideSwitch(name) MT_FORMS(name, int32_t, int32_t, int32_t, get_setting, set_setting)
#define ACCESSORS_MtNumber(name) MT_FORMS(name, int16_t, int16_t, int16_t, get_setting, set_setting)

#define MT_FORMS(name, Value, SetResult, GetResult, get, set)           \
    GetResult mtGet##name(VemrakSession session) {                      \
        return static_cast<GetResult>(get(*session, PropertyId::name)); \
    }                                                                   \
    SetResult mtSet##name(VemrakSession session, Value value) {         \
        set(*session, PropertyId::name, value);                         \
        return value;                                                   \
    }

#define BOTH_FORMS(name, Value, SetResult, GetResult, get, set) \
    MT_FORMS(name, Value, SetResult, GetResult, get, set)       \
    GetResult vkGet##name() {                                   \
        return mtGet##name(default_session());                  \
    }                                                           \
    SetResult vkSet##name(Value value) {                        \
        return mtSet##name(default_session(), value);           \
    }

#define VEMRAK_SETTING(number, name, home, form, initial, keys, accessors, ...) ACCESSORS_##accessors(name)
#include "engine/settings_list.h"

int16_t mtGetLineJumpA(VemrakSession session) {
    return static_cast<int16_t>(mtGetLineJump(session));
}

int16_t mtSetLineJumpA(VemrakSession session, int16_t value) {
    mtSetLineJump(session, value);
    return value;
}

int mtSetScanRect(VemrakSession session, int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t mode) {
    const Rect rect = {left, top, right, bottom};
    set_number(*session->engine, PropertyId::ScanRectMode, mode);
    _vk_set_property(*session->engine, PropertyId::ScanRect, &rect);
    return 1;
}

int mtSetScanRectA(VemrakSession session, int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t mode) {
    return mtSetScanRect(session, left, top, right, bottom, mode);
}

int vkSetScanRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t mode) {
    return mtSetScanRect(default_session(), left, top, right, bottom, mode);
}
