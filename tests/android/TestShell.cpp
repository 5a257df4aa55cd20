/*
 * Calls the static methods of the Java test class through the JNIEnv of TestJvm, so its functions
 * belong on the thread that owns it. Void methods share callVoid, which looks up class and method
 * on each call and reports an exception left behind; takePurchases does its own lookup because it
 * returns a string. Local references are deleted by hand, as native code that does not return to
 * Java would otherwise collect them.
 */
#include "TestShell.h"

#include "JavaStrings.h"
#include "TestJvm.h"

#include "core/Utility.h"

#include <gtest/gtest.h>

#include <cstdarg>

// The flag tells the shell to throw. As a variadic argument the jboolean is promoted to int, which
// is how JNI reads it.
void TestShell::install(Mode mode) { callVoid("install", "(Z)V", static_cast<jboolean>(mode == Mode::Throwing)); }

void TestShell::uninstall() { callVoid("uninstall", "()V"); }

std::vector<std::string> TestShell::takePurchases() {
    const TestJvm& jvm = TestJvm::get();
    JNIEnv* env = jvm.env();
    const jclass shell = jvm.findClass(kClass);
    const jmethodID method = env->GetStaticMethodID(shell, "takePurchases", "()Ljava/lang/String;");
    const auto taken = static_cast<jstring>(env->CallStaticObjectMethod(shell, method));
    jvm.expectNoException("takePurchases");
    std::vector<std::string> purchases;
    // Java hands over all purchases as one string, one to a line.
    Utility::splitString(JavaStrings::toUtf8(env, taken), "\n", purchases);
    env->DeleteLocalRef(taken);
    env->DeleteLocalRef(shell);
    return purchases;
}

void TestShell::answerHere(const std::string& message) {
    JNIEnv* env = TestJvm::get().env();
    const jstring text = JavaStrings::fromUtf8(env, message);
    callVoid("answerHere", "(Ljava/lang/String;)V", text);
    env->DeleteLocalRef(text);
}

void TestShell::answerFromThread(const std::vector<std::string>& messages) {
    JNIEnv* env = TestJvm::get().env();
    const jclass stringClass = env->FindClass("java/lang/String");
    const jobjectArray array = env->NewObjectArray(static_cast<jsize>(messages.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const jstring text = JavaStrings::fromUtf8(env, messages[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array keeps the string alive, so the local reference can go before the next round.
        env->DeleteLocalRef(text);
    }
    callVoid("answerFromThread", "([Ljava/lang/String;)V", array);
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(stringClass);
}

// The arguments must match the JNI signature exactly, since the compiler cannot check them: a
// jstring, for example, not a std::string.
void TestShell::callVoid(const char* method, const char* signature, ...) {
    const TestJvm& jvm = TestJvm::get();
    JNIEnv* env = jvm.env();
    const jclass shell = jvm.findClass(kClass);
    ASSERT_NE(shell, nullptr) << kClass;
    const jmethodID id = env->GetStaticMethodID(shell, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list arguments;
    va_start(arguments, signature);
    env->CallStaticVoidMethodV(shell, id, arguments);
    va_end(arguments);
    jvm.expectNoException(method);
    env->DeleteLocalRef(shell);
}
