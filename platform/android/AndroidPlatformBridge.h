#pragma once

#include "core/PlatformBridge.h"

#include <jni.h>

#include <string>

// The platform bridge of the phone: static methods of the Java helper class, each looked up by
// name and signature at every call, so a helper that lacks one (an older shell) only loses that
// call. A missing class or method, or one that throws, gives the answer of a helper that cannot
// be reached; the Java exception is cleared so that it never surfaces in a later, unrelated call.
class AndroidPlatformBridge : public PlatformBridge {
public:
    static constexpr const char* kUnknownDeviceId = "00000000";

    // `helper` is the class found by the thread that loaded the library (on Android only that
    // thread sees the application's classes); null when it was not found.
    AndroidPlatformBridge(JavaVM* vm, JNIEnv* env, jclass helper);
    ~AndroidPlatformBridge() override;
    AndroidPlatformBridge(const AndroidPlatformBridge&) = delete;
    AndroidPlatformBridge& operator=(const AndroidPlatformBridge&) = delete;

    std::string getDeviceID() override;
    // The answer comes back through the helper's onJavaCallback.
    void iabPurchase(const std::string& productId, const std::string& payload) override;
    bool shareFacebook() override;

private:
    // Null, with the lookup's exception cleared, when the helper or the method is missing.
    jmethodID findMethod(JNIEnv* env, const char* name, const char* signature) const;
    // True when the call threw; the exception is cleared.
    static bool threw(JNIEnv* env);

    JavaVM* _vm;
    jclass _helper = nullptr;
};
