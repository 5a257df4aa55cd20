/*
 * Calls static methods of a Java helper class through JNI. Each public call takes its env from a
 * JniEnvScope, looks its method up by name and signature, and clears any Java exception before
 * returning. A failed lookup or call gives a plain fallback value instead of an error.
 */
#include "AndroidPlatformBridge.h"

#include "JavaStrings.h"
#include "JniEnvScope.h"

AndroidPlatformBridge::AndroidPlatformBridge(JavaVM* vm, JNIEnv* env, jclass helper) : _vm(vm) {
    if (helper)
        _helper = static_cast<jclass>(env->NewGlobalRef(helper));
}

AndroidPlatformBridge::~AndroidPlatformBridge() {
    if (!_helper)
        return;
    JniEnvScope scope(_vm);
    if (scope.env())
        scope.env()->DeleteGlobalRef(_helper);
}

std::string AndroidPlatformBridge::getDeviceID() {
    JniEnvScope scope(_vm);
    JNIEnv* env = scope.env();
    // findMethod also rejects a null env, so env can be used freely past the check below.
    const jmethodID method = findMethod(env, "getDeviceID", "()Ljava/lang/String;");
    if (!method)
        return kUnknownDeviceId;
    const auto id = static_cast<jstring>(env->CallStaticObjectMethod(_helper, method));
    // threw comes first so that a pending exception is cleared whatever the returned id is.
    if (threw(env) || !id)
        return kUnknownDeviceId;
    return JavaStrings::toUtf8(env, id);
}

void AndroidPlatformBridge::iabPurchase(const std::string& productId, const std::string& payload) {
    JniEnvScope scope(_vm);
    JNIEnv* env = scope.env();
    const jmethodID method = findMethod(env, "iabPurchase", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method)
        return;
    const jstring product = JavaStrings::fromUtf8(env, productId);
    const jstring payloadText = JavaStrings::fromUtf8(env, payload);
    if (!product || !payloadText)
        return;
    env->CallStaticVoidMethod(_helper, method, product, payloadText);
    // Called for its clearing effect; the result has no use here.
    threw(env);
}

bool AndroidPlatformBridge::shareFacebook() {
    JniEnvScope scope(_vm);
    JNIEnv* env = scope.env();
    const jmethodID method = findMethod(env, "shareFacebookAndroid", "()Z");
    if (!method)
        return false;
    const jboolean shared = env->CallStaticBooleanMethod(_helper, method);
    // The returned value means nothing after an exception, so that is tested first.
    return !threw(env) && shared == JNI_TRUE;
}

jmethodID AndroidPlatformBridge::findMethod(JNIEnv* env, const char* name, const char* signature) const {
    if (!env || !_helper)
        return nullptr;
    const jmethodID method = env->GetStaticMethodID(_helper, name, signature);
    // A failed lookup leaves a NoSuchMethodError pending, and most JNI calls are not allowed until
    // it is cleared.
    if (!method)
        env->ExceptionClear();
    return method;
}

bool AndroidPlatformBridge::threw(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}
