/*
 * Keeps an offset and a start position for a timed action, and lets a subclass replace the offset.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    // The copy takes the duration and offset but not _start, which belongs to one run.
    MoveBy* clone() const override { return new MoveBy(getDuration(), _delta); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    void setDelta(const Vec2& delta) { _delta = delta; }
    const Vec2& getStart() const { return _start; }

private:
    Vec2 _delta;
    Vec2 _start;
};

} // namespace engine
