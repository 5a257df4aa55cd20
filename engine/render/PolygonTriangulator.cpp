/*
 * Clips one ear after another off a ring of point indices until a triangle is left, or until a
 * full round finds no ear.
 */
#include "engine/render/PolygonTriangulator.h"

namespace engine {

namespace {

// Twice the signed area of abc: positive when the corners run counter-clockwise (y up), 0 when
// they lie on a line.
double cross(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

double signedArea(const std::vector<Vec2>& points) {
    double area = 0;
    // j trails i and starts at the last point, which closes the outline.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
    return area / 2;
}

// Whether p lies inside the triangle abc (counter-clockwise), edges included.
bool inside(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// A corner is an ear when it turns the outline's way and no other corner lies in its triangle.
bool isEar(const std::vector<Vec2>& points, const std::vector<uint32_t>& ring, size_t at, double orientation) {
    const size_t n = ring.size();
    const Vec2& a = points[ring[(at + n - 1) % n]];
    const Vec2& b = points[ring[at]];
    const Vec2& c = points[ring[(at + 1) % n]];
    if (cross(a, b, c) * orientation <= 0)
        return false;
    for (size_t k = 0; k < n; ++k) {
        if (k == at || k == (at + 1) % n || k == (at + n - 1) % n)
            continue;
        const Vec2& p = points[ring[k]];
        // inside() expects counter-clockwise corners, so a clockwise outline passes them reversed.
        if (orientation > 0 ? inside(p, a, b, c) : inside(p, c, b, a))
            return false;
    }
    return true;
}

} // namespace

void PolygonTriangulator::triangulate(const std::vector<Vec2>& points, std::vector<uint32_t>& indices) {
    if (points.size() < 3)
        return;
    const double orientation = signedArea(points) >= 0 ? 1 : -1;
    std::vector<uint32_t> ring(points.size());
    for (uint32_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    size_t at = 0;
    size_t misses = 0;
    // For (0,0), (4,0), (1,1), (0,4), corner 0 fails because (1,1) lies in its triangle; corner 1
    // is clipped as {0, 1, 2}, and the remaining ring gives {0, 2, 3}.
    while (ring.size() > 3 && misses < ring.size()) {
        at %= ring.size();
        if (!isEar(points, ring, at, orientation)) {
            ++at;
            ++misses;
            continue;
        }
        const size_t n = ring.size();
        indices.insert(indices.end(), {ring[(at + n - 1) % n], ring[at], ring[(at + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at));
        // Removing a corner changes its neighbours' triangles, so corners that failed before get
        // another try; `at` already points to the next corner.
        misses = 0;
    }
    if (ring.size() == 3)
        indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
}

} // namespace engine
