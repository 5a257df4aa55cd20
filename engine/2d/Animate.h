#pragma once

#include "engine/2d/Animation.h"
#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Plays an animation on a sprite: each frame from its start time on, every loop; at the end
// the last frame stays, or the frame from before comes back when the animation asks for it.
// On a target that is not a sprite it only takes its time.
class Animate : public ActionInterval {
public:
    // Null without an animation.
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    Animate* clone() const override { return new Animate(_animation); }

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

    Animation* getAnimation() const { return _animation.get(); }

private:
    explicit Animate(RefPtr<Animation> animation);
    void showFrame(size_t index);

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    size_t _shown = SIZE_MAX;
};

} // namespace engine
