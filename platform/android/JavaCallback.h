#pragma once

#include <jni.h>

#include <string>
#include <thread>

// The native end of the helper's onJavaCallback(String). Billing answers on a thread of its
// own; the client runs only on the main thread, so a message from any other thread is copied
// and handed to the main thread's task queue, where it runs at the start of the next frame in
// the order it arrived.
class JavaCallback {
public:
    static constexpr const char* kMethodName = "onJavaCallback";
    static constexpr const char* kSignature = "(Ljava/lang/String;)V";

    // Binds the helper's native method; the calling thread becomes the main thread. A helper
    // that declares no such method is left as it is (its exception cleared): it cannot answer.
    static void registerWith(JNIEnv* env, jclass helper);

private:
    // On the main thread now; from any other thread later, through the task queue.
    static void deliver(std::string message);
    static void JNICALL receive(JNIEnv* env, jclass helper, jstring message);

    static inline std::thread::id _mainThread;
};
