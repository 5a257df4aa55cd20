#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

#include <vector>

namespace engine {

// Moves the node along a cardinal spline through the points; tension 0 is a Catmull-Rom curve,
// 1 straight lines. Each segment gets an equal share of the duration.
class CardinalSplineTo : public ActionInterval {
public:
    static RefPtr<CardinalSplineTo> create(float duration, std::vector<Vec2> points, float tension);
    CardinalSplineTo* clone() const override { return new CardinalSplineTo(getDuration(), _points, _tension); }
    void update(float progress) override;

    // The point at `progress` along the spline through `points`.
    static Vec2 pointAt(const std::vector<Vec2>& points, float tension, float progress);

private:
    CardinalSplineTo(float duration, std::vector<Vec2> points, float tension)
        : ActionInterval(duration), _points(std::move(points)), _tension(tension) {}

    std::vector<Vec2> _points;
    float _tension;
};

} // namespace engine
