#pragma once

#include "engine/base/Types.h"

namespace engine {

// What nodes draw through. Every call takes the node's world transform (design coordinates,
// y up) and a local rectangle or shape; implementations map design space to pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) = 0;
};

} // namespace engine
