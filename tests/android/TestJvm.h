#pragma once

#include <jni.h>

#include <string>

// One JVM for the test process, started through the invocation API with the helper's jar on
// its class path, and the native library's start hook run on it as loading the library would.
// The test's main thread is the JVM's main thread and the client's.
class TestJvm {
public:
    static TestJvm& get();

    JavaVM* vm() const { return _vm; }
    JNIEnv* env() const { return _env; }
    // What the start hook wrote to the standard error.
    const std::string& startLog() const { return _startLog; }

    // A local reference; null, with the exception cleared, when there is no such class.
    jclass findClass(const char* name) const;
    // Fails the test and clears the exception when a call left one pending.
    void expectNoException(const char* what) const;

private:
    TestJvm();

    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
    std::string _startLog;
};
