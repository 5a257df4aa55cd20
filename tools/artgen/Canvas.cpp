/*
 * Draws soft-edged shapes into an SDL surface. Most shapes supply a bounding box and a signed
 * distance function to shape, which turns the distance at each pixel centre into coverage and
 * passes it to blend. Triangles and stars are built from polygon, while glow computes its own
 * coverage. verticalGradient bypasses blending and overwrites the surface, so it belongs before
 * anything that should stay visible on top.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

// Projects the point onto the segment and clamps to its ends, which is what rounds the ends of a
// line. Here length is the squared length; when it is zero the distance to the start point is
// used, so a line without length becomes a dot.
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Which side of the edge a->b a point lies on; positive to its left.
float side(float px, float py, float ax, float ay, float bx, float by) {
    // The cross product divided by the edge length is a distance in pixels. The lower bound on the
    // divisor prevents a division by zero when two corners coincide.
    return ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::max(1e-6f, std::hypot(bx - ax, by - ay));
}

} // namespace

// Amount 0 gives c and 1 gives with, while alpha stays that of c. Keep amount within 0..1, since
// results are not clamped before the cast to a byte.
Colour Canvas::mixed(Colour c, Colour with, float amount) {
    const auto mix = [amount](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * amount)); };
    return {mix(c.r, with.r), mix(c.g, with.g), mix(c.b, with.b), c.a};
}

Colour Canvas::withAlpha(Colour c, std::uint8_t alpha) {
    c.a = alpha;
    return c;
}

void Canvas::blend(int x, int y, Colour colour, float coverage) {
    if (x < 0 || y < 0 || x >= _target->w || y >= _target->h || coverage <= 0)
        return;
    // The pitch counts bytes, so the row is found before the cast to Uint32. This requires a
    // surface with 32 bits per pixel.
    auto* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_target->pixels) + y * _target->pitch) + x;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*pixel, _target->format, &r, &g, &b, &a);
    // Source-over blending with colours not premultiplied by alpha. Half coverage of an opaque
    // colour gives the average over an opaque pixel; over a transparent one it keeps the full
    // colour with alpha 128, so edges do not darken.
    const float source = colour.a / 255.0f * std::min(1.0f, coverage);
    const float below = a / 255.0f * (1 - source);
    const float out = source + below;
    // Both the pixel and the colour are fully transparent, and channel would divide by zero.
    if (out <= 0)
        return;
    const auto channel = [&](Uint8 top, Uint8 under) {
        return static_cast<Uint8>(std::lround((top * source + under * below) / out));
    };
    *pixel = SDL_MapRGBA(_target->format, channel(colour.r, r), channel(colour.g, g), channel(colour.b, b),
                         static_cast<Uint8>(std::lround(out * 255)));
}

// Coverage is 0.5 minus the distance: a centre on the outline gets half, one 0.5 or more inside
// gets all, one 0.5 or more outside gets none. Box corners are inclusive and are clipped to the
// surface here, so callers may draw partly or wholly outside it.
template <class Distance>
void Canvas::shape(int x0, int y0, int x1, int y1, Colour colour, Distance distance) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(_target->w - 1, x1);
    y1 = std::min(_target->h - 1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            blend(x, y, colour, 0.5f - distance(x + 0.5f, y + 0.5f));
    }
}

void Canvas::verticalGradient(Colour top, Colour bottom) {
    for (int y = 0; y < _target->h; ++y) {
        // Dividing by the height minus one makes the last row exactly bottom: of 5 rows, row 2 is
        // mixed at 2/4. A surface one row high takes top.
        const Colour row = mixed(top, bottom, _target->h > 1 ? float(y) / (_target->h - 1) : 0);
        const Uint32 pixel = SDL_MapRGBA(_target->format, row.r, row.g, row.b, top.a);
        SDL_Rect line{0, y, _target->w, 1};
        SDL_FillRect(_target, &line, pixel);
    }
}

// The extra pixel around the box leaves room for the soft edge.
void Canvas::disc(float cx, float cy, float radius, Colour colour) {
    shape(int(cx - radius - 1), int(cy - radius - 1), int(cx + radius + 1), int(cy + radius + 1), colour,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

// The radius runs to the middle of the band: radius 10 with thickness 4 covers 8 to 12.
void Canvas::ring(float cx, float cy, float radius, float thickness, Colour colour) {
    shape(int(cx - radius - thickness), int(cy - radius - thickness), int(cx + radius + thickness),
          int(cy + radius + thickness), colour,
          [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - thickness / 2; });
}

// The distance is exact for a circle and approximate otherwise. Scaling by the smaller radius
// makes the edge softer towards the ends of the longer axis. Both radii must be above zero.
void Canvas::ellipse(float cx, float cy, float rx, float ry, Colour colour) {
    shape(int(cx - rx - 1), int(cy - ry - 1), int(cx + rx + 1), int(cy + ry + 1), colour, [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        return (std::hypot(nx, ny) - 1) * std::min(rx, ry);
    });
}

void Canvas::roundedRect(float x, float y, float w, float h, float radius, Colour colour) {
    // A larger radius would put the lower clamp bounds below above the upper ones. A 40x20
    // rectangle with radius 30 gets 10 and so has half-round ends.
    radius = std::min({radius, w / 2, h / 2});
    shape(int(x - 1), int(y - 1), int(x + w + 1), int(y + h + 1), colour, [=](float px, float py) {
        // The nearest point of the rectangle shrunk by radius on each side; measuring from it
        // rounds the corners.
        const float qx = std::clamp(px, x + radius, x + w - radius);
        const float qy = std::clamp(py, y + radius, y + h - radius);
        return std::hypot(px - qx, py - qy) - radius;
    });
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Colour colour) {
    const float pad = thickness + 1;
    shape(int(std::min(x0, x1) - pad), int(std::min(y0, y1) - pad), int(std::max(x0, x1) + pad),
          int(std::max(y0, y1) + pad), colour,
          [=](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) - thickness / 2; });
}

// Needs at least one point. The sum is twice the signed area, and just its sign is used, to find
// the winding.
void Canvas::polygon(const std::vector<Point>& points, Colour colour) {
    float area = 0, left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
        left = std::min(left, a.x), right = std::max(right, a.x);
        top = std::min(top, a.y), bottom = std::max(bottom, a.y);
    }
    // Inside lies on the same side of every edge; which side depends on the winding.
    const float inward = area > 0 ? -1.0f : 1.0f;
    shape(int(left - 1), int(top - 1), int(right + 1), int(bottom + 1), colour, [&](float x, float y) {
        float outside = -1e9f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // The largest edge distance decides, so a point is inside when it lies within all
            // edges. This holds for convex outlines only.
            outside = std::max(outside, inward * side(x, y, a.x, a.y, b.x, b.y));
        }
        return outside;
    });
}

void Canvas::triangle(float cx, float cy, float halfWidth, float halfHeight, bool up, Colour colour) {
    // Rows count downwards, so the upper tip has the smaller y. The winding differs between the
    // two directions, which polygon allows for.
    const float tip = up ? cy - halfHeight : cy + halfHeight;
    const float base = up ? cy + halfHeight : cy - halfHeight;
    polygon({{cx, tip}, {cx + halfWidth, base}, {cx - halfWidth, base}}, colour);
}

void Canvas::star(float cx, float cy, float radius, Colour colour) {
    // Five kites from the centre to each point make the star.
    const float inner = radius * 0.42f;
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps by 72 degrees; the inner corners lie 36 degrees to either
        // side of each tip. The star itself is not convex, so polygon could not draw it in one
        // call.
        const float tip = -kPi / 2 + i * 2 * kPi / 5;
        const auto at = [&](float r, float angle) { return Point{cx + r * std::cos(angle), cy + r * std::sin(angle)}; };
        polygon({at(radius, tip), at(inner, tip + kPi / 5), {cx, cy}, at(inner, tip - kPi / 5)}, colour);
    }
}

// Coverage falls with the square of the remaining distance: full at the centre, a quarter at half
// the radius and nothing at the rim.
void Canvas::glow(float cx, float cy, float radius, Colour colour) {
    for (int y = std::max(0, int(cy - radius)); y < std::min(_target->h, int(cy + radius) + 1); ++y) {
        for (int x = std::max(0, int(cx - radius)); x < std::min(_target->w, int(cx + radius) + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1)
                blend(x, y, colour, (1 - d) * (1 - d));
        }
    }
}

} // namespace artgen
