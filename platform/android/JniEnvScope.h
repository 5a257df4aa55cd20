#pragma once

#include <jni.h>

// The JNI environment of the calling thread for the length of one call. A thread the JVM does
// not know is attached for the call and detached after, so no native thread stays attached
// (and keeps the JVM from shutting down) between calls. Local references made during the call
// are freed at the end of the scope, also on Java threads that stay in native code for long.
class JniEnvScope {
public:
    explicit JniEnvScope(JavaVM* vm);
    ~JniEnvScope();
    JniEnvScope(const JniEnvScope&) = delete;
    JniEnvScope& operator=(const JniEnvScope&) = delete;

    // Null when the thread could not be attached.
    JNIEnv* env() const { return _env; }

private:
    static constexpr jint kLocalReferences = 16;

    bool findOrAttach();

    JavaVM* _vm;
    JNIEnv* _env = nullptr;
    bool _attachedHere = false;
    bool _framePushed = false;
};
