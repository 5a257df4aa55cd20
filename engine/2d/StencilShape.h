#pragma once

#include "engine/base/Types.h"

namespace engine {

// What a node covers when it serves as (part of) a clipping stencil. Nodes that draw something
// implement it so that hit tests agree with what clipping shows.
class StencilShape {
public:
    // `localPoint` is in the node's own space. With an alpha threshold below 1 only pixels
    // drawn with a higher alpha count, where the node can tell.
    virtual bool coversPoint(const Vec2& localPoint, float alphaThreshold) const = 0;

protected:
    ~StencilShape() = default;
};

} // namespace engine
