/*
 * Records filled polygons and replays them to the renderer on each draw. Rectangles, segments and
 * outlines are all reduced to polygons that pass through addShape, and bar turns a line into a
 * quad. The same list answers coversPoint, so what is drawn and what a stencil covers come from
 * the same shapes.
 */
#include "engine/2d/DrawNode.h"

#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

namespace {

// Even-odd rule, so concave outlines work too.
bool polygonContains(const std::vector<Vec2>& points, const Vec2& p) {
    bool inside = false;
    // j trails i by one and starts at the last point, which adds the closing edge. With no points
    // the loop body does not run, so the wrapped start value is not used.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2& a = points[i];
        const Vec2& b = points[j];
        // The first test asks whether the edge crosses the point's height; it also rules out
        // horizontal edges, where the division would be by zero. The second counts only crossings
        // to the right of the point.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

uint8_t channel(float unit, uint8_t scale) {
    const float clamped = std::fmin(1.0f, std::fmax(0.0f, unit));
    // Scales a 0..1 channel by the node's value: 0.5 with an opacity of 200 gives 100.
    return static_cast<uint8_t>(std::lround(clamped * static_cast<float>(scale)));
}

// A quad `width` wide centred on the segment.
std::vector<Vec2> bar(const Vec2& from, const Vec2& to, float width) {
    const Vec2 along = to - from;
    const float length = along.length();
    // A segment without length has no direction to divide by; the empty result is then dropped by
    // addShape.
    if (length <= 0)
        return {};
    // From (0,0) to (10,0) with width 2 the normal is (0,1), giving corners (0,1), (10,1), (10,-1)
    // and (0,-1).
    const Vec2 normal = Vec2(-along.y, along.x) * (width / 2 / length);
    return {from + normal, to + normal, to - normal, from - normal};
}

} // namespace

DrawNode::DrawNode() = default;

RefPtr<DrawNode> DrawNode::create() { return RefPtr<DrawNode>(new DrawNode()); }

void DrawNode::addShape(std::vector<Vec2> points, const Color4F& color) {
    if (points.size() < 3)
        return;
    _shapes.push_back({std::move(points), color});
}

void DrawNode::addOutline(const std::vector<Vec2>& points, float width, const Color4F& color) {
    // The modulo joins the last point back to the first, so the outline is closed.
    for (size_t i = 0; i < points.size(); ++i)
        addShape(bar(points[i], points[(i + 1) % points.size()], width), color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    // The fill goes in first because shapes are drawn in list order, which leaves the border on
    // top.
    if (fill.a > 0)
        addShape(points, fill);
    if (borderWidth > 0 && border.a > 0)
        addOutline(points, borderWidth, border);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The lines are 1 unit wide and centred on the edges, so half of that width lies outside the
    // rectangle.
    addOutline({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, 1, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    addShape(bar(from, to, radius * 2), color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // Shapes keep their own colors and the tint is applied on every draw, so a later change of the
    // node's color or opacity needs no rebuild.
    for (const Shape& shape : _shapes) {
        const Color4B color{channel(shape.color.r, tint.r), channel(shape.color.g, tint.g),
                            channel(shape.color.b, tint.b), channel(shape.color.a, opacity)};
        renderer.fillPolygon(worldTransform, shape.points, color);
    }
}

bool DrawNode::coversPoint(const Vec2& localPoint, float alphaThreshold) const {
    for (const Shape& shape : _shapes) {
        // At a threshold of 1 every shape counts, even a transparent one. Below it, a shape must
        // exceed the threshold: at 0.5 an alpha of 0.5 is skipped. Only the shape's own alpha is
        // compared, not the node's opacity.
        if (alphaThreshold < 1 && shape.color.a <= alphaThreshold)
            continue;
        if (polygonContains(shape.points, localPoint))
            return true;
    }
    return false;
}

} // namespace engine
