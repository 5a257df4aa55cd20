/*
 * Renders the running scene on demand through one renderer, software at first and replaced by the
 * GL one once a context exists. Writing a PNG draws a fresh frame through render() before saving
 * it.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/base/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

OffscreenTarget::OffscreenTarget() : _renderer(std::make_unique<SdlRenderer>()) {}

OffscreenTarget::~OffscreenTarget() = default;

bool OffscreenTarget::useGpu(std::string& error) {
    if (!_context)
        _context = EglSurfacelessContext::create(error);
    if (!_context)
        return false;
    _renderer = std::make_unique<GlRenderer>();
    // The new renderer has not seen a colour set earlier, so the kept copy is handed on.
    _renderer->setClearColor(_clearColor);
    return true;
}

void OffscreenTarget::setClearColor(const Color4B& color) {
    _clearColor = color;
    _renderer->setClearColor(color);
}

bool OffscreenTarget::render() {
    _lastError.clear();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        _lastError = "no scene is running";
        return false;
    }
    // GL calls act on whichever context is current, so this one is selected before each frame.
    if (_context)
        _context->makeCurrent();
    _renderer->fitToDirector();
    _renderer->renderScene(*scene);
    return true;
}

bool OffscreenTarget::writePng(const std::string& path) {
    if (!render())
        return false;
    if (_renderer->savePng(path))
        return true;
    _lastError = _renderer->lastError();
    return false;
}

} // namespace engine
