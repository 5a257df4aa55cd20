#pragma once

#include "engine/render/SdlRenderer.h"

#include <string>

namespace engine {

// Pictures of the running scene with no window at all: at the director's frame size and view
// scale, drawn when asked for (the automation driver's screenshots, headless tours).
class OffscreenTarget {
public:
    // Draws the running scene; false when none is running yet.
    bool render();
    // Draws it and writes it as PNG; false when nothing runs or the file cannot be written,
    // with the reason in lastError().
    bool writePng(const std::string& path);
    const std::string& lastError() const { return _lastError; }

    const SdlRenderer& renderer() const { return _renderer; }
    void setClearColor(const Color4B& color) { _renderer.setClearColor(color); }

private:
    SdlRenderer _renderer;
    std::string _lastError;
};

} // namespace engine
