/*
 * Creates a sprite that plays a short looped flash from atlas frames. Creation picks the colour by
 * number and builds the animation; run must then be called to play it, and the finish callback, if
 * set, receives the light afterwards.
 */
#include "games/slots/PlayerLightAnim.h"

#include "engine/2d/Animate.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"

using PlayerLightAnim = SlotsComponent::PlayerLightAnim;

std::string PlayerLightAnim::frameName(int n, int frame) {
    static const char kLetters[] = {'R', 'B', 'Y'};
    // Light 2, frame 3 gives "lightB3.png". There is no range check here, so n must be 1 to 3.
    return std::string("light") + kLetters[n - 1] + std::to_string(frame) + ".png";
}

engine::RefPtr<PlayerLightAnim> PlayerLightAnim::createWithLightNum(int n) {
    engine::RefPtr<PlayerLightAnim> light(new PlayerLightAnim());
    if (!light->initWithLightNum(n))
        return nullptr;
    return light;
}

bool PlayerLightAnim::initWithLightNum(int n) {
    if (n < 1 || n > 3)
        return false;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile(kAtlas);
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    for (int frame = 1; frame <= kFrames; ++frame) {
        // A frame missing from the atlas is skipped; creation fails only when none is found.
        if (engine::SpriteFrame* found = cache.getSpriteFrameByName(frameName(n, frame)))
            frames.emplace_back(found);
    }
    if (frames.empty())
        return false;
    // Must come before the next line, which moves the frames out of the vector.
    setSpriteFrame(frames.front().get());
    _animation = engine::Animation::createWithSpriteFrames(std::move(frames), kFrameSeconds, kLoops);
    return true;
}

void PlayerLightAnim::run() {
    runAction(engine::Sequence::create({engine::Animate::create(_animation), engine::CallFunc::create([this] {
                                            if (_finishCallback)
                                                _finishCallback(this);
                                        })}));
}
