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
    if (!vm)
        return;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        if (attach(vm, &_env) != JNI_OK)
            return;
        _attachedHere = true;
        env = _env;
    } else if (state != JNI_OK) {
        return;
    }
    _env = static_cast<JNIEnv*>(env);
    _framePushed = _env->PushLocalFrame(kLocalReferences) == JNI_OK;
    if (!_framePushed)
        _env->ExceptionClear();
}

JniEnvScope::~JniEnvScope() {
    if (_framePushed)
        _env->PopLocalFrame(nullptr);
    if (_attachedHere)
        _vm->DetachCurrentThread();
}
