#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

// Cuts a simple polygon, convex or concave, into triangles by clipping ears, for renderers
// that draw triangles only.
class PolygonTriangulator {
public:
    // Appends to `indices` three indices into `points` per triangle; the triangles cover
    // exactly the inside of the outline. Outlines that cross themselves or fold flat come out
    // as far as ears can be found.
    static void triangulate(const std::vector<Vec2>& points, std::vector<uint32_t>& indices);
};

} // namespace engine
