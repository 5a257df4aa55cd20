/*
 * Decides whether a transform or rectangle can show anything, and builds the matrix that takes a
 * point in a node to a texel of its picture.
 */
#include "engine/render/PictureGeometry.h"

#include <cmath>

namespace engine::PictureGeometry {

// ---- drawable ----

bool isFinite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool isDrawable(const AffineTransform& t) {
    // The products are taken in double, where finite floats cannot overflow. Scales of 0.001 both
    // ways give about 1e-6 and pass; a zero scale gives 0 and fails.
    const double determinant = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    return isFinite(t) && std::fabs(determinant) > 1e-12;
}

bool isDrawable(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

// ---- pictures ----

AffineTransform nodeToTexture(const Rect& destination, const Rect& source, bool rotated, bool flipX, bool flipY) {
    // To the unit square, v down from the top of the destination.
    AffineTransform unit{1 / destination.size.width,
                         0,
                         0,
                         -1 / destination.size.height,
                         -destination.origin.x / destination.size.width,
                         destination.getMaxY() / destination.size.height};
    // The divisions above need a destination of non-zero width and height. concat applies its
    // argument first, so each mirror acts on the unit square: u becomes 1 - u, v becomes 1 - v.
    if (flipX)
        unit = AffineTransform{-1, 0, 0, 1, 1, 0}.concat(unit);
    if (flipY)
        unit = AffineTransform{1, 0, 0, -1, 0, 1}.concat(unit);
    // For an upright size of 30 x 10 at (100, 50), a rotated region takes the top-left corner to
    // (110, 50) and the bottom-right one to (100, 80).
    const float w = source.size.width;
    const float h = source.size.height;
    // A rotated region holds the upright picture turned a quarter clockwise: upright (x, y)
    // lies at texture (h - y, x).
    const AffineTransform toRegion = rotated ? AffineTransform{0, w, -h, 0, source.origin.x + h, source.origin.y}
                                             : AffineTransform{w, 0, 0, h, source.origin.x, source.origin.y};
    return toRegion.concat(unit);
}

Rect regionInTexture(const Rect& source, bool rotated) {
    if (!rotated)
        return source;
    return {source.origin, {source.size.height, source.size.width}};
}

} // namespace engine::PictureGeometry
