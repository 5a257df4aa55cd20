// The entry the JVM runs when the shell loads the library (System.loadLibrary).
#include "AndroidStartHook.h"

#ifndef LUMORA_ANDROID_HELPER_CLASS
#error "LUMORA_ANDROID_HELPER_CLASS names the Java helper class"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return AndroidStartHook::onLoad(vm, LUMORA_ANDROID_HELPER_CLASS);
}
