/*
 * Finds the thread's environment or attaches the thread, then opens a local reference frame; the
 * destructor undoes only the steps that succeeded.
 */
#include "JniEnvScope.h"

namespace {

// The JDK's and the NDK's headers differ in the type of the environment argument.
jint attach(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, nullptr);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

} // namespace

JniEnvScope::JniEnvScope(JavaVM* vm) : _vm(vm) {
    if (!vm || !findOrAttach())
        return;
    _framePushed = _env->PushLocalFrame(kLocalReferences) == JNI_OK;
    if (!_framePushed)
        _env->ExceptionClear();
}

bool JniEnvScope::findOrAttach() {
    void* env = nullptr;
    const jint state = _vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        _env = static_cast<JNIEnv*>(env);
        return true;
    }
    if (state != JNI_EDETACHED || attach(_vm, &_env) != JNI_OK) {
        _env = nullptr;
        return false;
    }
    // Set only by the scope that attached, so a nested scope, or one on a Java thread, does not
    // detach it.
    _attachedHere = true;
    return true;
}

JniEnvScope::~JniEnvScope() {
    // The frame goes first, since the environment is unusable after detaching.
    if (_framePushed)
        _env->PopLocalFrame(nullptr);
    if (_attachedHere)
        _vm->DetachCurrentThread();
}
