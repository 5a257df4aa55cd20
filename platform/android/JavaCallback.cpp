/*
 * Receives the helper's messages as UTF-8 and passes them to Utility::onJavaCallback on the main
 * thread, at once or through the Director's task queue.
 */
#include "JavaCallback.h"

#include "JavaStrings.h"

#include "core/Utility.h"
#include "engine/base/Director.h"

void JavaCallback::registerWith(JNIEnv* env, jclass helper) {
    // Stored before the method is bound, because deliver compares against this id as soon as Java
    // can call receive.
    _mainThread = std::this_thread::get_id();
    const JNINativeMethod methods[] = {
        {const_cast<char*>(kMethodName), const_cast<char*>(kSignature), reinterpret_cast<void*>(&receive)},
    };
    if (env->RegisterNatives(helper, methods, 1) != JNI_OK)
        env->ExceptionClear();
}

void JavaCallback::deliver(std::string message) {
    if (std::this_thread::get_id() == _mainThread) {
        Utility::onJavaCallback(message);
        return;
    }
    engine::Director::getInstance().performInMainThread(
        [message = std::move(message)] { Utility::onJavaCallback(message); });
}

void JNICALL JavaCallback::receive(JNIEnv* env, jclass, jstring message) {
    if (!message)
        return;
    deliver(JavaStrings::toUtf8(env, message));
}
