/*
 * Runs once when the library is loaded. onLoad gets the thread's JNI environment, looks up the
 * helper class, binds the callback, installs the bridge and then creates the application object,
 * so the bridge is already in place when GameApp's constructor runs.
 */
#include "AndroidStartHook.h"

#include "AndroidPlatformBridge.h"
#include "JavaCallback.h"

#include "core/GameApp.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#endif

jint AndroidStartHook::onLoad(JavaVM* vm, const char* helperClass) {
    void* env = nullptr;
    // Fails before anything is created, so a refused load leaves no bridge or application object
    // behind.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    JNIEnv* jni = static_cast<JNIEnv*>(env);
    const jclass helper = findHelper(jni, helperClass);
    if (helper)
        JavaCallback::registerWith(jni, helper);
    PlatformBridge::setInstance(new AndroidPlatformBridge(vm, jni, helper));
    if (helper)
        jni->DeleteLocalRef(helper);
    // The application object registers itself as the one of the process.
    new GameApp();
    writeDebugLine();
    return JNI_VERSION_1_6;
}

jclass AndroidStartHook::findHelper(JNIEnv* env, const char* helperClass) {
    const jclass helper = env->FindClass(helperClass);
    if (!helper)
        env->ExceptionClear();
    // With the exception cleared, onLoad goes on without a helper and skips registration.
    return helper;
}

void AndroidStartHook::writeDebugLine() {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_DEBUG, kLogTag, kLoadedLine);
#else
    std::fprintf(stderr, "%s: %s\n", kLogTag, kLoadedLine);
#endif
}
