// The Java getters and setters, each on top of the named accessor of its setting.
#include <cstdint>

#include "api/java_bridge.h"

using vemrak::session_of;

// The natives column of the list. It names the types through which the setter's and the getter's results are widened;
// an echoing setter returns its argument whole.
#define NATIVES_None(name)
#define NATIVES_Signed(name) NUMBER_NATIVES(name, int16_t, int16_t)
#define NATIVES_Unsigned(name) NUMBER_NATIVES(name, uint16_t, uint16_t)
#define NATIVES_SignedUnsigned(name) NUMBER_NATIVES(name, int16_t, uint16_t)
#define NATIVES_EchoSigned(name) NUMBER_NATIVES(name, int32_t, int16_t)
#define NATIVES_EchoUnsigned(name) NUMBER_NATIVES(name, int32_t, uint16_t)
#define NATIVES_Int32(name) NUMBER_NATIVES(name, int32_t, int32_t)

#define NUMBER_NATIVES(name, SetResult, GetResult)                               \
    VEMRAK_NATIVE(jint, Set##name)(JNIEnv*, jclass, jlong session, jint value) { \
        return static_cast<SetResult>(mtSet##name(session_of(session), value));  \
    }                                                                            \
    VEMRAK_NATIVE(jint, Get##name)(JNIEnv*, jclass, jlong session) {             \
        return static_cast<GetResult>(mtGet##name(session_of(session)));         \
    }

#define NATIVES_Text(name)                                                                                         \
    VEMRAK_NATIVE(jstring, Set##name)(JNIEnv * env, jclass, jlong session, jstring value) {                        \
        if (const auto text = vemrak::text_from_java(env, value)) mtSet##name(session_of(session), text->c_str()); \
        return value;                                                                                              \
    }                                                                                                              \
    VEMRAK_NATIVE(jstring, Get##name)(JNIEnv * env, jclass, jlong session) {                                       \
        return vemrak::text_to_java(env, mtGet##name(session_of(session)));                                        \
    }

#define VEMRAK_SETTING(number, name, home, form, initial, keys, accessors, natives, meaning) NATIVES_##natives(name)
#include "engine/settings_list.h"
