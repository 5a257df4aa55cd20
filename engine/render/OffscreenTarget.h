#pragma once

#include "engine/render/EglSurfacelessContext.h"
#include "engine/render/FrameRenderer.h"

#include <memory>
#include <string>

namespace engine {

// Pictures of the running scene with no window at all: at the director's frame size and view
// scale, drawn when asked for (the automation driver's screenshots, headless tours). Drawn in
// software unless the GPU path is chosen.
class OffscreenTarget {
public:
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Draws with OpenGL ES from now on; false, with the reason in `error`, when no context can
    // be made (the software renderer stays).
    bool useGpu(std::string& error);

    // Draws the running scene; false when none is running yet.
    bool render();
    // Draws it and writes it as PNG; false when nothing runs or the file cannot be written,
    // with the reason in lastError().
    bool writePng(const std::string& path);
    const std::string& lastError() const { return _lastError; }

    const FrameRenderer& renderer() const { return *_renderer; }
    void setClearColor(const Color4B& color);

private:
    // Made before the renderer that draws with it, and gone after it.
    std::unique_ptr<EglSurfacelessContext> _context;
    std::unique_ptr<FrameRenderer> _renderer;
    Color4B _clearColor{0, 0, 0, 255};
    std::string _lastError;
};

} // namespace engine
