/*
 * Turns an action's progress into a frame index and puts that frame on the target sprite.
 * startWithTarget resets the state of a run, update picks the index and showFrame applies it only
 * when it changes; stop puts the saved frame back if one was kept.
 */
#include "engine/2d/Animate.h"

#include "engine/2d/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float totalDuration(const Animation& animation) {
    return animation.getDuration() * static_cast<float>(animation.getLoops());
}

} // namespace

// The duration is worked out once here, while update reads the frames and loop count live, so
// later changes to the animation do not alter how long this action lasts.
Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(totalDuration(*animation)), _animation(std::move(animation)) {}

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    if (!animation)
        return nullptr;
    return RefPtr<Animate>(new Animate(std::move(animation)));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no real index, so the first update of a rerun sets its frame even if the last run
    // ended on the same one.
    _shown = SIZE_MAX;
    _originalFrame.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame())
        _originalFrame = sprite->getSpriteFrame();
}

void Animate::update(float progress) {
    const size_t count = _animation->getFrames().size();
    if (count == 0)
        return;
    // At exactly 1 the loop fraction below would be 0 and show the first frame again.
    if (progress >= 1) {
        showFrame(count - 1);
        return;
    }
    // With 4 frames and 2 loops, progress 0.625 is 1.25 loops; the fraction 0.25 times 4 selects
    // frame 1.
    const float loops = progress * static_cast<float>(std::max(1u, _animation->getLoops()));
    const float withinLoop = loops - std::floor(loops);
    // The min guards against float rounding that lifts the product up to count.
    showFrame(std::min(count - 1, static_cast<size_t>(withinLoop * static_cast<float>(count))));
}

void Animate::showFrame(size_t index) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite || index == _shown)
        return;
    _shown = index;
    sprite->setSpriteFrame(_animation->getFrames()[index].get());
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && _originalFrame)
        sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame.reset();
    ActionInterval::stop();
}

} // namespace engine
