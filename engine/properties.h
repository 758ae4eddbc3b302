// Reading and writing settings by number. Every interface to the settings goes through here.
#pragma once

#include <cstdint>

#include "engine/settings.h"

namespace vemrak {

struct BarcodeState;

// How a value lies in the caller's buffer.
enum class Form {
    Int16,
    Uint16,
    Int32,
    Byte,          // 16 bits, of which the low 8 are kept
    Wide16,        // 16 bits without sign, held in 32
    Text,          // set from the text itself, read as a pointer to the engine's copy; cut to 259 characters
    LongText,      // likewise, cut to 511
    OptionalText,  // likewise, of any length, or null
    Triple,        // set from a text such as "4,5,5"
    Rectangle,     // left, top, right and bottom, 32 bits each
    Ratio,         // obsolete: read as 32 zero bits
    None,          // the number is no setting
};

constexpr Form form_of(PropertyId id) {
    switch (id) {
#define VEMRAK_SETTING(number, name, home, form, ...) \
    case PropertyId::name:                            \
        return Form::form;
#include "engine/settings_list.h"
    }
    return Form::None;
}

// Block settings are those of the current block. A number that is no setting is ignored, and the getter then leaves
// the buffer alone, as it does for a write-only setting. A text that it returns lives until the setting changes.
void _vk_get_property(BarcodeState& state, PropertyId id, void* buffer) noexcept;
void _vk_set_property(BarcodeState& state, PropertyId id, const void* value) noexcept;

// The same for a numeric setting of either width. A 16-bit value is cut going in and widened with its sign coming out.
int32_t get_number(BarcodeState& state, PropertyId id) noexcept;
void set_number(BarcodeState& state, PropertyId id, int32_t value) noexcept;

const char* get_text(BarcodeState& state, PropertyId id) noexcept;

}  // namespace vemrak
