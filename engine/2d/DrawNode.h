#pragma once

#include "engine/2d/StencilShape.h"
#include "engine/base/Node.h"

#include <vector>

namespace engine {

// Keeps a list of filled shapes in its own space and draws them in order.
class DrawNode : public Node, public StencilShape {
public:
    static RefPtr<DrawNode> create();

    // A polygon filled with `fill` and outlined with a border `borderWidth` wide (none at 0).
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The outline of a rectangle, one point wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { _shapes.clear(); }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    bool coversPoint(const Vec2& localPoint, float alphaThreshold) const override;

protected:
    DrawNode();

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4F color;
    };

    void addShape(std::vector<Vec2> points, const Color4F& color);
    void addOutline(const std::vector<Vec2>& points, float width, const Color4F& color);

    std::vector<Shape> _shapes;
};

} // namespace engine
