/*
 * Starts the JVM on the first get(), runs the start hook on it and keeps what the hook printed.
 * The JNIEnv belongs to the thread that made that first call; other threads have to go through
 * vm().
 */
#include "TestJvm.h"

#include "AndroidStartHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TestJvm& TestJvm::get() {
    static TestJvm jvm;
    return jvm;
}

TestJvm::TestJvm() {
    // The options hold a pointer into this string, so it must live until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + LUMORA_ANDROID_TEST_JAR;
    // Checked JNI turns a call made with an exception pending, or a reference misused, into an
    // error, so the bridge's faults show here and not only on a phone.
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the JVM does not know fails the start instead of being dropped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&_vm, &env, &args) != JNI_OK) {
        ADD_FAILURE() << "the JVM did not start";
        std::abort();
    }
    _env = static_cast<JNIEnv*>(env);
    // Captures around the hook alone, so the JVM's own start-up output stays out of the log.
    testing::internal::CaptureStderr();
    const jint version = AndroidStartHook::onLoad(_vm, LUMORA_ANDROID_HELPER_CLASS);
    _startLog = testing::internal::GetCapturedStderr();
    // The version the hook asks for is separate from the 1.8 the JVM was started with.
    EXPECT_EQ(version, JNI_VERSION_1_6);
}

jclass TestJvm::findClass(const char* name) const {
    const jclass found = _env->FindClass(name);
    // A failed FindClass leaves an exception pending, which would make the caller's next JNI call
    // invalid.
    if (!found)
        _env->ExceptionClear();
    return found;
}

void TestJvm::expectNoException(const char* what) const {
    if (!_env->ExceptionCheck())
        return;
    _env->ExceptionDescribe();
    _env->ExceptionClear();
    ADD_FAILURE() << what << " left a Java exception pending";
}
