// What the Java natives share. Java hands over and expects texts in "modified UTF-8", in which a character above U+FFFF
// is two surrogates of three bytes each, and U+0000 is C0 80, as it is in the library's values.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "vemrak/barcode.h"

// Opens the definition of a static native of the class Vemrak.Barcode.
#define VEMRAK_NATIVE(Result, name) extern "C" VEMRAK_API Result JNICALL Java_Vemrak_Barcode_##name

namespace vemrak {

inline VemrakSession session_of(jlong handle) {
    return reinterpret_cast<VemrakSession>(handle);
}

// In UTF-8. Nothing for a null string, or when memory runs out.
std::optional<std::string> text_from_java(JNIEnv* env, jstring text) noexcept;

// A byte that is no part of a UTF-8 sequence stands for its ISO 8859-1 character; a null text is "". Null when memory
// runs out.
jstring text_to_java(JNIEnv* env, const char* text) noexcept;

}  // namespace vemrak
