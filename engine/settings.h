// The settings as the engine holds them. Every field, with its default, comes from engine/settings_list.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace vemrak {

// What each form of the list is held as.
namespace held {
using Int16 = int16_t;
using Uint16 = uint16_t;
using Int32 = int32_t;
using Byte = uint8_t;
using Wide16 = int32_t;
using Text = std::string;
using LongText = std::string;
using OptionalText = std::optional<std::string>;
using Rectangle = Rect;
using Triple = std::array<int16_t, 3>;
}  // namespace held

constexpr Rect kWholeImage = {.left = -1, .top = -1, .right = -1, .bottom = -1};

// The number of a setting. Callers may hand in any number; most of those not named here mean nothing.
enum class PropertyId : uint16_t {
#define VEMRAK_SETTING(number, name, ...) name = number,
#include "engine/settings_list.h"
};

#define VEMRAK_FIELD(form, name, initial) held::form name = initial;
#define VEMRAK_NO_FIELD(form, name, initial)
#define VEMRAK_FIELD_Nowhere VEMRAK_NO_FIELD

// One block of settings: those that may differ from page to page.
struct BarcodeSettings {
#define VEMRAK_FIELD_Block VEMRAK_FIELD
#define VEMRAK_FIELD_Engine VEMRAK_NO_FIELD
#define VEMRAK_SETTING(number, name, home, form, initial, ...) VEMRAK_FIELD_##home(form, name, initial)
#include "engine/settings_list.h"
#undef VEMRAK_FIELD_Block
#undef VEMRAK_FIELD_Engine
};

// The settings held once for the whole engine.
struct EngineSettings {
#define VEMRAK_FIELD_Block VEMRAK_NO_FIELD
#define VEMRAK_FIELD_Engine VEMRAK_FIELD
#define VEMRAK_SETTING(number, name, home, form, initial, ...) VEMRAK_FIELD_##home(form, name, initial)
#include "engine/settings_list.h"
#undef VEMRAK_FIELD_Block
#undef VEMRAK_FIELD_Engine
};

#undef VEMRAK_FIELD
#undef VEMRAK_NO_FIELD
#undef VEMRAK_FIELD_Nowhere

}  // namespace vemrak
