// The numeric settings of the one list, with the extreme values that each form can carry.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/properties.h"
#include "vemrak/barcode.h"

namespace vemrak::test {

struct NumericSetting {
    PropertyId id;
    std::string_view name;
    Form form;
};

constexpr bool is_numeric(Form form) {
    return form == Form::Int16 || form == Form::Uint16 || form == Form::Int32 || form == Form::Byte ||
           form == Form::Wide16;
}

constexpr int count_numeric_settings() {
    int count = 0;
#define VEMRAK_SETTING(number, name, home, form, ...) count += is_numeric(Form::form);
#include "engine/settings_list.h"
    return count;
}

constexpr auto kNumericSettings = [] {
    std::array<NumericSetting, count_numeric_settings()> settings{};
    size_t next = 0;
#define VEMRAK_SETTING(number, name, home, form, ...) \
    if (is_numeric(Form::form)) settings[next++] = {PropertyId::name, #name, Form::form};
#include "engine/settings_list.h"
    return settings;
}();

// The values of a setting's own width at its ends, and the usual suspects in between.
constexpr std::array<int32_t, 7> extreme_values(Form form) {
    if (form == Form::Int32) {
        return {0, -1, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 65535, 100};
    }
    return {0, -1, 1, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), 65535, 100};
}

// Sets a numeric setting through the exported setter, at the width that its form is passed with.
inline void set_numeric_setting(VemrakSession session, PropertyId id, int32_t value) {
    const int16_t narrow = static_cast<int16_t>(value);
    const bool wide = form_of(id) == Form::Int32 || form_of(id) == Form::Wide16;
    win32VKSetParameter(session, static_cast<int>(id), wide ? static_cast<const void*>(&value) : &narrow);
}

}  // namespace vemrak::test
