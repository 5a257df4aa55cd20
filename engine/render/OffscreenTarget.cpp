#include "engine/render/OffscreenTarget.h"

#include "engine/base/Director.h"

namespace engine {

bool OffscreenTarget::render() {
    _lastError.clear();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        _lastError = "no scene is running";
        return false;
    }
    _renderer.fitToDirector();
    _renderer.renderScene(*scene);
    return true;
}

bool OffscreenTarget::writePng(const std::string& path) {
    if (!render())
        return false;
    if (_renderer.savePng(path))
        return true;
    _lastError = _renderer.lastError();
    return false;
}

} // namespace engine
