#include "api/java_bridge.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "engine/text_encoding.h"

namespace vemrak {
namespace {

constexpr int32_t kHighSurrogates = 0xD800;
constexpr int32_t kLowSurrogates = 0xDC00;
constexpr int32_t kSurrogateCount = 0x400;
constexpr int32_t kFirstSupplementary = 0x10000;
constexpr int32_t kLastCodePoint = 0x10FFFF;

struct Character {
    int32_t code;
    size_t length;  // in bytes
};

// The character that `text` begins with. Surrogates and C0 80 pass; an ill-formed sequence gives its first byte.
Character first_character(std::string_view text) {
    constexpr int32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
    const auto lead = static_cast<uint8_t>(text.front());
    const Character single = {lead, 1};
    const auto length = static_cast<size_t>(std::countl_one(lead));
    if (length < 2 || length > 4 || length > text.size()) return single;

    int32_t code = lead & (0x7F >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return single;
        code = code << 6 | (byte & 0x3F);
    }
    const bool shortest = code >= kLeastOfLength[length] || (code == 0 && length == 2);
    return shortest && code <= kLastCodePoint ? Character{code, length} : single;
}

bool is_surrogate(int32_t code, int32_t first) {
    return code >= first && code < first + kSurrogateCount;
}

std::string join_surrogates(std::string_view text) {
    std::string utf8;
    while (!text.empty()) {
        const Character high = first_character(text);
        const std::string_view rest = text.substr(high.length);
        const Character low = rest.empty() ? Character{} : first_character(rest);
        if (is_surrogate(high.code, kHighSurrogates) && is_surrogate(low.code, kLowSurrogates)) {
            const int32_t offset = (high.code - kHighSurrogates) * kSurrogateCount + (low.code - kLowSurrogates);
            _vk_append_utf8(utf8, kFirstSupplementary + offset);
            text = rest.substr(low.length);
        } else {
            utf8 += text.substr(0, high.length);
            text = rest;
        }
    }
    return utf8;
}

std::string modified_utf8(std::string_view text) {
    std::string modified;
    while (!text.empty()) {
        const auto [code, length] = first_character(text);
        if (code >= kFirstSupplementary) {
            _vk_append_utf8(modified, kHighSurrogates + (code - kFirstSupplementary) / kSurrogateCount);
            _vk_append_utf8(modified, kLowSurrogates + (code - kFirstSupplementary) % kSurrogateCount);
        } else {
            _vk_append_utf8(modified, code);
        }
        text.remove_prefix(length);
    }
    return modified;
}

}  // namespace

std::optional<std::string> text_from_java(JNIEnv* env, jstring text) noexcept try {
    const auto release = [env, text](const char* characters) { env->ReleaseStringUTFChars(text, characters); };
    const std::unique_ptr<const char, decltype(release)> characters(
        text ? env->GetStringUTFChars(text, nullptr) : nullptr, release);
    if (!characters) return std::nullopt;
    return join_surrogates(characters.get());
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

jstring text_to_java(JNIEnv* env, const char* text) noexcept try {
    return env->NewStringUTF(modified_utf8(text ? text : "").c_str());
} catch (const std::bad_alloc&) {
    return nullptr;
}

}  // namespace vemrak
