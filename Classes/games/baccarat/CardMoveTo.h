#pragma once

#include "engine/actions/MoveBy.h"

#include <functional>

// A move to an absolute position that reports every step to a callback with its target: the cut
// card of a new shoe uses it to slide between the cards of the deck as it passes them.
class CardMoveTo : public engine::MoveBy {
public:
    using StepCallback = std::function<void(engine::Node* target)>;

    static engine::RefPtr<CardMoveTo> create(float duration, const engine::Vec2& position, StepCallback callback);
    CardMoveTo* clone() const override { return new CardMoveTo(getDuration(), _end, _callback); }
    void startWithTarget(engine::Node* target) override;
    void update(float progress) override;

private:
    CardMoveTo(float duration, const engine::Vec2& end, StepCallback callback)
        : engine::MoveBy(duration, engine::Vec2()), _end(end), _callback(std::move(callback)) {}

    engine::Vec2 _end;
    StepCallback _callback;
};
