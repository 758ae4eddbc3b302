// The Java natives for sessions, scans and results.
#include <cstdint>

#include "api/java_bridge.h"

using vemrak::session_of;
using vemrak::text_from_java;
using vemrak::text_to_java;

namespace {

// What DoGetBarStringRect is asked for; any other number asks for the page.
enum RectPart : jint { kLeft = 1, kTop = 2, kWidth = 3, kHeight = 4 };

}  // namespace

// Like every session, it takes paths for UTF-8.
VEMRAK_NATIVE(jlong, CreateSession)(JNIEnv*, jclass) {
    return reinterpret_cast<jlong>(mtCreateBarcodeInstance());
}

VEMRAK_NATIVE(void, FreeSession)(JNIEnv*, jclass, jlong session) {
    mtDestroyBarcodeInstance(session_of(session));
}

VEMRAK_NATIVE(jint, DoScanBarCode)(JNIEnv* env, jclass, jlong session, jstring path) {
    const auto text = text_from_java(env, path);
    // A text that cannot be had fails as a scan, with its code.
    return mtScanBarCode(session_of(session), text ? text->c_str() : nullptr);
}

VEMRAK_NATIVE(jint, DoScanBarCodeFromByteArray)(JNIEnv* env, jclass, jlong session, jbyteArray content) {
    jbyte* bytes = content ? env->GetByteArrayElements(content, nullptr) : nullptr;
    if (!bytes) return mtScanBarCodeFromString(session_of(session), nullptr, 0);
    const auto length = static_cast<size_t>(env->GetArrayLength(content));
    const jint count = mtScanBarCodeFromString(session_of(session), bytes, length);
    env->ReleaseByteArrayElements(content, bytes, 0);
    return count;
}

VEMRAK_NATIVE(jint, DoLoadXMLSettings)(JNIEnv* env, jclass, jlong session, jstring pathOrText) {
    const auto text = text_from_java(env, pathOrText);
    return text ? mtLoadXMLSettings(session_of(session), text->c_str(), /*quiet=*/0) : 0;
}

VEMRAK_NATIVE(jint, DoSetScanRect)
(JNIEnv*, jclass, jlong session, jint left, jint top, jint right, jint bottom, jint mode) {
    return mtSetScanRect(session_of(session), left, top, right, bottom, static_cast<int16_t>(mode));
}

VEMRAK_NATIVE(jstring, DoGetBarString)(JNIEnv* env, jclass, jlong session, jint index) {
    return text_to_java(env, mtGetBarString(session_of(session), index));
}

VEMRAK_NATIVE(jstring, DoGetBarStringType)(JNIEnv* env, jclass, jlong session, jint index) {
    return text_to_java(env, mtGetBarStringType(session_of(session), index));
}

VEMRAK_NATIVE(jint, DoGetBarStringRect)(JNIEnv*, jclass, jlong session, jint index, jint what) {
    // Outside the range these stay as they are, which makes each of the four answers -1.
    int left = -1, top = -1, right = -2, bottom = -2;
    const int page = mtGetBarStringPos(session_of(session), index, &left, &top, &right, &bottom);
    switch (what) {
        case kLeft:
            return left;
        case kTop:
            return top;
        case kWidth:
            return right - left;
        case kHeight:
            return bottom - top;
        default:
            return static_cast<int16_t>(page);
    }
}

VEMRAK_NATIVE(jint, DoGetBarStringQualityScore)(JNIEnv*, jclass, jlong session, jint index) {
    return mtGetBarStringQualityScore(session_of(session), index);
}

VEMRAK_NATIVE(jint, DoGetLastError)(JNIEnv*, jclass, jlong session) {
    return mtGetLastError(session_of(session));
}

VEMRAK_NATIVE(jint, DoGetLastWinError)(JNIEnv*, jclass, jlong session) {
    return static_cast<jint>(mtGetLastWinError(session_of(session)));
}
