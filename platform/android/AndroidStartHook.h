#pragma once

#include <jni.h>

// What loading the native library does on the phone, before the shell calls anything else:
// makes the application object, connects the platform bridge to the Java helper and writes the
// client's one debug line. The thread that loads the library is the main thread. Everything
// made here lives as long as the process.
class AndroidStartHook {
public:
    static constexpr const char* kLogTag = "Lumora";
    static constexpr const char* kLoadedLine = "native library loaded";

    // The JNI version the library needs, or JNI_ERR when the JVM offers no environment.
    // `helperClass` is the helper's name in JNI form ("com/example/AndroidUtils").
    static jint onLoad(JavaVM* vm, const char* helperClass);

private:
    // Null, with the exception cleared, when the class is missing.
    static jclass findHelper(JNIEnv* env, const char* helperClass);
    static void writeDebugLine();
};
