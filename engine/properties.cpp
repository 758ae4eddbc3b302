/*
 * Moves one setting between a caller's untyped buffer and the field that holds it. visit_field
 * turns the number of the setting into a typed field, and the overloads of FieldReader and
 * FieldWriter choose the conversion by that type, asking the Form only where one type serves two
 * layouts. After a write, settle clamps the stored value and carries out what depends on it. A few
 * settings have no plain field and are answered before the visit.
 */
#include "engine/properties.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/state.h"
#include "engine/time_out.h"
#include "platform/files.h"

namespace vemrak {
namespace {

constexpr size_t kMaxText = 259;
constexpr size_t kMaxLongText = 511;
constexpr uint16_t kMaxSkewTolerance = 5;
constexpr uint16_t kMaxSkewSpeed = 5;
constexpr uint16_t kMaxThreadCount = 16;
constexpr int kMaxTripleValue = 99;
constexpr int32_t kFilterBlackAndWhite = 1;  // the bit of QRCodeAutoMedianFilter that has a number of its own

constexpr PropertyId kWriteOnly[] = {
    PropertyId::DataMatrixParams,
    PropertyId::QualityMinHeight,
    PropertyId::QualityPrefOccurrencePercent,
    PropertyId::RescaleTiffAllowed,
    PropertyId::AutoAdjustFinderGapDotDataMatrix,
    PropertyId::QRCodeRatio1,
    PropertyId::QRCodeFinderDiffThreshold,
    PropertyId::PageLoopActive,
    PropertyId::SplitAllowed,
};

// The caller's buffer need not be aligned.
template <class T>
T take(const void* buffer) {
    T value;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

template <class T>
void put(void* buffer, const T& value) {
    std::memcpy(buffer, &value, sizeof value);
}

// Calls `visit` with the field that holds the setting, if there is one.
template <class Visitor>
void visit_field(BarcodeState& state, PropertyId id, Visitor visit) {
    // The list expands to one case per setting, and its `home` column picks the macro that names
    // the field. A setting that lives nowhere expands to an empty expression, and an unknown
    // number matches no case, so in both the visitor is not called.
    switch (id) {
#define VISIT_Block(name) visit(state.settings->name)
#define VISIT_Engine(name) visit(state.engine.name)
#define VISIT_Nowhere(name) void()
#define VEMRAK_SETTING(number, name, home, ...) \
    case PropertyId::name:                      \
        return VISIT_##home(name);
#include "engine/settings_list.h"
    }
}

// Of 1 to 99 a number replaces its value; unless the text holds all three, nothing changes.
void parse_triple(std::string_view text, held::Triple& field) {
    // Starting from the old values is what lets a number out of range keep its place: "4,0,5" on
    // 1,2,3 gives 4,2,5. "4,5" leaves all three alone, because the field is written only after the
    // third number.
    held::Triple parsed = field;
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (i > 0) {
            if (!text.starts_with(',')) return;
            text.remove_prefix(1);
        }
        // std::from_chars skips neither blanks nor a plus sign, so both are removed by hand. The
        // minimum covers a text of blanks only, where the search finds nothing.
        text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
        if (text.starts_with('+')) text.remove_prefix(1);
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // A number too large for an int is no reason to stop: from_chars then leaves `number` at 0
        // and still points past the digits, so the old value stays and parsing goes on.
        if (error == std::errc::invalid_argument) return;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (number >= 1 && number <= kMaxTripleValue) parsed[i] = static_cast<int16_t>(number);
    }
    field = parsed;
}

struct FieldReader {
    Form form;
    void* buffer;

    void operator()(const auto& field) const { put(buffer, field); }
    void operator()(uint8_t field) const { put<uint16_t>(buffer, field); }
    void operator()(int32_t field) const {
        // Only two bytes are written for Wide16, though the field has four, since the caller's
        // buffer may be no larger.
        form == Form::Wide16 ? put(buffer, static_cast<uint16_t>(field)) : put(buffer, field);
    }
    void operator()(const std::string& field) const { put(buffer, field.c_str()); }
    void operator()(const held::OptionalText& field) const { put(buffer, field ? field->c_str() : nullptr); }
};

struct FieldWriter {
    Form form;
    const void* value;

    // Null counts as an empty text. It therefore empties a string field and leaves a triple
    // unchanged.
    std::string_view text() const { return value ? static_cast<const char*>(value) : ""; }

    template <class T>
    void operator()(T& field) const {
        field = take<T>(value);
    }
    void operator()(int32_t& field) const {
        // The unsigned read keeps the upper half of the range positive: 0xFFFF is stored as 65535,
        // not as -1.
        field = form == Form::Wide16 ? take<uint16_t>(value) : take<int32_t>(value);
    }
    void operator()(held::Triple& field) const { parse_triple(text(), field); }
    void operator()(std::string& field) const {
        field = text().substr(0, form == Form::LongText ? kMaxLongText : kMaxText);
    }
    void operator()(held::OptionalText& field) const {
        // Running out of memory here leaves the setting null, not at its old value, and settle
        // still runs. A plain string lets the exception through to _vk_set_property, which then
        // skips settle.
        try {
            field = value ? held::OptionalText(text()) : std::nullopt;
        } catch (const std::bad_alloc&) {
            field.reset();
        }
    }
};

// The old stream is given up first, since the new path may name the same file. Opening with "wt"
// empties a file that exists. FilePathEncoding is read at this moment, so a change to it has no
// effect on a trace that is already open.
void reopen_trace(BarcodeState& state) {
    replace_trace_stream(state.trace, nullptr);
    const std::string& path = state.engine.DebugTraceFile;
    if (path.empty()) return;
    replace_trace_stream(state.trace, platform::open_file(path.c_str(), "wt", state.engine.FilePathEncoding != 0));
}

// The clamps and side effects of a value that has just been stored.
void settle(BarcodeState& state, PropertyId id) {
    BarcodeSettings& block = *state.settings;
    EngineSettings& engine = state.engine;
    switch (id) {
        case PropertyId::Rotation:
            // A rotation outside 0 to 3 stays stored but leaves the direction alone. Otherwise it
            // selects one direction bit, so 2 gives 4, and only in the current settings block,
            // although Rotation itself belongs to the engine.
            if (engine.Rotation < 0 || engine.Rotation > 3) break;
            block.ScanDirection = static_cast<int16_t>(1 << engine.Rotation);
            break;
        case PropertyId::DebugTraceFile:
            reopen_trace(state);
            break;
        case PropertyId::SkewTolerance:
            block.SkewTolerance = std::min<int32_t>(block.SkewTolerance, kMaxSkewTolerance);
            break;
        case PropertyId::SkewLineJump:
            block.SkewLineJump = std::max<uint16_t>(block.SkewLineJump, 1);
            break;
        case PropertyId::ColorChunks:
            block.ColorChunks = std::max<uint16_t>(block.ColorChunks, 1);
            break;
        case PropertyId::SkewSpeed:
            block.SkewSpeed = std::clamp<uint16_t>(block.SkewSpeed, 1, kMaxSkewSpeed);
            break;
        case PropertyId::FilePathEncoding:
            engine.FilePathEncoding = static_cast<uint8_t>(engine.FilePathEncoding);
            break;
        case PropertyId::MaxThreads:
            engine.MaxThreads = std::min(engine.MaxThreads, kMaxThreadCount);
            break;
        default:
            break;
    }
}

}  // namespace

void _vk_get_property(BarcodeState& state, PropertyId id, void* buffer) noexcept {
    if (std::ranges::count(kWriteOnly, id)) return;
    if (form_of(id) == Form::Ratio) return put<int32_t>(buffer, 0);
    if (id == PropertyId::TimeOutOccurred) return put<int16_t>(buffer, time_out_occurred(state));
    // This setting is a view of one bit of QRCodeAutoMedianFilter and has no storage of its own.
    if (id == PropertyId::QRCodeBWAutoMedianFilter) {
        return put<int16_t>(buffer, state.engine.QRCodeAutoMedianFilter & kFilterBlackAndWhite);
    }
    // Reading can change the state here: while no trace is open, the stored name is dropped and
    // the caller gets an empty text.
    if (id == PropertyId::DebugTraceFile && !state.trace.stream) state.engine.DebugTraceFile.clear();
    visit_field(state, id, FieldReader{form_of(id), buffer});
}

void _vk_set_property(BarcodeState& state, PropertyId id, const void* value) noexcept try {
    if (id == PropertyId::QRCodeBWAutoMedianFilter) {
        int32_t& kinds = state.engine.QRCodeAutoMedianFilter;
        // The other bits stay as they are: 6 becomes 7 when switched on and 6 again when switched
        // off.
        kinds = take<int16_t>(value) ? kinds | kFilterBlackAndWhite : kinds & ~kFilterBlackAndWhite;
        return;
    }
    visit_field(state, id, FieldWriter{form_of(id), value});
    settle(state, id);
} catch (const std::bad_alloc&) {
    // The setter has no result: a text that cannot be copied is not set.
}

int32_t get_number(BarcodeState& state, PropertyId id) noexcept {
    // A rectangle needs more room than a number or a pointer, so the getter fits whatever form
    // `id` has. The zeros are the result when the getter leaves the buffer alone.
    std::byte buffer[sizeof(Rect)] = {};
    _vk_get_property(state, id, buffer);
    // A Wide16 setting takes the 16-bit path too, so a stored 65535 comes out as -1.
    return form_of(id) == Form::Int32 ? take<int32_t>(buffer) : take<int16_t>(buffer);
}

void set_number(BarcodeState& state, PropertyId id, int32_t value) noexcept {
    std::byte buffer[sizeof(Rect)] = {};
    // Cutting keeps the low 16 bits, so 70000 is passed on as 4464.
    form_of(id) == Form::Int32 ? put(buffer, value) : put(buffer, static_cast<int16_t>(value));
    _vk_set_property(state, id, buffer);
}

// `id` must be a text setting, because the bytes of the buffer are taken as a pointer. A number
// that is no setting gives null.
const char* get_text(BarcodeState& state, PropertyId id) noexcept {
    std::byte buffer[sizeof(Rect)] = {};
    _vk_get_property(state, id, buffer);
    return take<const char*>(buffer);
}

}  // namespace vemrak
