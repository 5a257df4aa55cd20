/*
 * Holds what frame renderers share: taking the canvas size from the director, rounded to whole
 * pixels (639.6 becomes 640), and saving the picture as PNG with a fresh error text.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/base/Director.h"

#include <cmath>

namespace engine {

void FrameRenderer::fitToDirector() {
    const Director& director = Director::getInstance();
    const Size& frame = director.getFrameSize();
    setCanvas(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)),
              director.getViewScale());
}

bool FrameRenderer::savePng(const std::string& path) {
    _lastError.clear();
    return picture().savePng(path, _lastError);
}

} // namespace engine
