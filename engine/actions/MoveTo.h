/*
 * Stores a fixed end position for a move.
 */
#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    MoveTo* clone() const override { return new MoveTo(getDuration(), _end); }
    void startWithTarget(Node* target) override;

private:
    // startWithTarget overwrites the offset given here, which depends on where the node then is.
    MoveTo(float duration, const Vec2& end) : MoveBy(duration, Vec2()), _end(end) {}
    Vec2 _end;
};

} // namespace engine
