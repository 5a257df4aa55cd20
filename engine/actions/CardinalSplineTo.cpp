/*
 * Places the node on a curve through the given points, computed from progress alone. pointAt()
 * picks a segment, then blends its two ends and their outer neighbours.
 */
#include "engine/actions/CardinalSplineTo.h"

#include "engine/base/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<CardinalSplineTo> CardinalSplineTo::create(float duration, std::vector<Vec2> points, float tension) {
    return RefPtr<CardinalSplineTo>(new CardinalSplineTo(duration, std::move(points), tension));
}

Vec2 CardinalSplineTo::pointAt(const std::vector<Vec2>& points, float tension, float progress) {
    if (points.empty())
        return {};
    if (points.size() == 1 || progress <= 0)
        return points.front();
    if (progress >= 1)
        return points.back();

    const size_t segments = points.size() - 1;
    const float scaled = progress * static_cast<float>(segments);
    // Four points make 3 segments: progress 0.5 scales to 1.5, so segment 1 at t = 0.5. The min
    // keeps a product rounded up to 3 inside the last segment.
    const size_t segment = std::min(static_cast<size_t>(scaled), segments - 1);
    const float t = scaled - static_cast<float>(segment);
    // Indices past either end repeat the end point, so the outer segments need no extra points.
    auto at = [&](std::ptrdiff_t i) {
        return points[static_cast<size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(segments)))];
    };
    const auto i = static_cast<std::ptrdiff_t>(segment);
    const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);

    // Hermite form with tangents s * (next - previous).
    const float s = (1 - tension) / 2;
    const float t2 = t * t, t3 = t2 * t;
    // The weights sum to 1. At t = 0 only b1 remains and at t = 1 only b2, so neighbouring
    // segments meet at their shared point.
    const float b0 = s * (-t3 + 2 * t2 - t);
    const float b1 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b2 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b3 = s * (t3 - t2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

void CardinalSplineTo::update(float progress) {
    if (getTarget())
        getTarget()->setPosition(pointAt(_points, _tension, progress));
}

} // namespace engine
