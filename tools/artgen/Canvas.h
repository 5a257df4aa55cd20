#pragma once

#include "ArtEntry.h"

#include <SDL.h>

#include <vector>

namespace artgen {

// Anti-aliased shapes on an RGBA surface: each pixel is covered by a shape in proportion to
// how far inside it its centre lies, and blended over what is there.
class Canvas {
public:
    struct Point {
        float x, y;
    };

    explicit Canvas(SDL_Surface* target) : _target(target) {}

    int width() const { return _target->w; }
    int height() const { return _target->h; }

    // From `top` at the first row to `bottom` at the last.
    void verticalGradient(Colour top, Colour bottom);
    void disc(float cx, float cy, float radius, Colour colour);
    void ring(float cx, float cy, float radius, float thickness, Colour colour);
    void ellipse(float cx, float cy, float rx, float ry, Colour colour);
    void roundedRect(float x, float y, float w, float h, float radius, Colour colour);
    // Rounded ends, `thickness` across.
    void line(float x0, float y0, float x1, float y1, float thickness, Colour colour);
    // Points up when `up`, else down; `cx` is its middle.
    void triangle(float cx, float cy, float halfWidth, float halfHeight, bool up, Colour colour);
    // A convex polygon, its corners in either winding.
    void polygon(const std::vector<Point>& points, Colour colour);
    // A five-pointed star.
    void star(float cx, float cy, float radius, Colour colour);
    // One pixel, blended over what is there.
    void tint(int x, int y, Colour colour) { blend(x, y, colour, 1); }
    // A soft light fading out from the centre.
    void glow(float cx, float cy, float radius, Colour colour);

    static Colour mixed(Colour c, Colour with, float amount);
    static Colour withAlpha(Colour c, std::uint8_t alpha);

private:
    // `distance` gives the signed distance of a pixel centre outside the shape (<= 0 inside).
    template <class Distance>
    void shape(int x0, int y0, int x1, int y1, Colour colour, Distance distance);
    void blend(int x, int y, Colour colour, float coverage);

    SDL_Surface* _target;
};

} // namespace artgen
