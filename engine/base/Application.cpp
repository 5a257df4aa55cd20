/*
 * Keeps the static instance pointer in step with the lifetime of the one application object.
 */
#include "engine/base/Application.h"

#include <cassert>

namespace engine {

Application::Application() {
    assert(!_instance && "one application object per process");
    _instance = this;
}

Application::~Application() {
    if (_instance == this)
        _instance = nullptr;
}

} // namespace engine
