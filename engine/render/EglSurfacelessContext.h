#pragma once

#include <memory>
#include <string>

namespace engine {

// An OpenGL ES 3.0 context with no window and no display server, through EGL's surfaceless
// platform (Mesa's, with its software GL where there is no graphics chip): what headless runs
// and tests draw with on the GPU path. It draws into framebuffers of its own only.
class EglSurfacelessContext {
public:
    // Null, with the reason in `error`, when EGL or the platform cannot give such a context.
    static std::unique_ptr<EglSurfacelessContext> create(std::string& error);
    ~EglSurfacelessContext();
    EglSurfacelessContext(const EglSurfacelessContext&) = delete;
    EglSurfacelessContext& operator=(const EglSurfacelessContext&) = delete;

    // Makes this the calling thread's current context.
    bool makeCurrent() const;
    // Leaves the calling thread with no EGL context current, as a window system's own GL
    // context needs before it can be made current.
    static void releaseCurrent();

private:
    EglSurfacelessContext(void* display, void* context) : _display(display), _context(context) {}

    void* _display;
    void* _context;
};

} // namespace engine
