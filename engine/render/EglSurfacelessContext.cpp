/*
 * Creates an OpenGL ES 3.0 context on EGL's surfaceless platform and makes it current. create()
 * goes from the extension check through display, configuration and context, and stops at the first
 * step that fails with a message in `error`. The finished object owns the context but not the
 * display.
 */
#include "engine/render/EglSurfacelessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace engine {

namespace {

// Matches whole names in a space-separated list: "EGL_KHR_image" is not found in
// "EGL_KHR_image_base", because the character after the match is '_'.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// eglGetError() reports on the latest EGL call of this thread and resets the code, so this must
// run directly after the failing step.
std::string eglError(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// Prefers a configuration that supports pbuffers, then accepts one with any surface type, since
// the context is made current without a surface. Null when neither exists.
EGLConfig chooseConfig(EGLDisplay display) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (eglChooseConfig(display, wanted, &config, 1, &found) && found > 0)
        return config;
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    if (eglChooseConfig(display, anySurface, &config, 1, &found) && found > 0)
        return config;
    return nullptr;
}

} // namespace

std::unique_ptr<EglSurfacelessContext> EglSurfacelessContext::create(std::string& error) {
    // Client extensions are queried without a display. The query yields null where EGL does not
    // support that, which hasExtension() takes as "not there".
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = eglError("opening the surfaceless EGL display");
        return nullptr;
    }
    EGLConfig config = chooseConfig(display);
    // eglCreateContext() creates a context for the API bound at that time, so OpenGL ES has to be
    // bound first.
    if (!config || !eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL offers no OpenGL ES 3.0 configuration";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglError("creating an OpenGL ES 3.0 context");
        return nullptr;
    }
    std::unique_ptr<EglSurfacelessContext> made(new EglSurfacelessContext(display, context));
    // On failure the error text is made before `made` goes out of scope and destroys the context.
    if (!made->makeCurrent()) {
        error = eglError("making the OpenGL ES context current");
        return nullptr;
    }
    return made;
}

// The display stays initialised: EGL has one per platform and process, and terminating it would
// pull it from under every other context on it.
EglSurfacelessContext::~EglSurfacelessContext() {
    // EGL puts off destroying a context while it is current, so it is released first. Another
    // context that is current here stays so.
    if (eglGetCurrentContext() == _context)
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
}

bool EglSurfacelessContext::makeCurrent() const {
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

void EglSurfacelessContext::releaseCurrent() {
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace engine
