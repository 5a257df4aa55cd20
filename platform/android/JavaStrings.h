#pragma once

#include <jni.h>

#include <string>

// Java strings to and from the UTF-8 texts of the native side. JNI's own "UTF" functions use a
// modified UTF-8 that writes characters outside the basic plane and U+0000 differently, so the
// texts go through UTF-16, which both sides agree on.
class JavaStrings {
public:
    // The empty text for a null string.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A local reference; null, with the exception cleared, when the JVM is out of memory.
    static jstring fromUtf8(JNIEnv* env, const std::string& text);

private:
    static void appendUtf8(std::string& out, char32_t codePoint);
    static void appendUtf16(std::u16string& out, char32_t codePoint);
    // Reads one character at `at` and moves past it; a malformed sequence reads as U+FFFD.
    static char32_t nextCodePoint(const std::string& text, std::size_t& at);
};
