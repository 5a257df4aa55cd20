#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"

#include <functional>

// A light flashing over another player's seat light when that player wins: red, blue or
// yellow by the size of the win, for two seconds.
class SlotsComponent::PlayerLightAnim : public engine::Sprite {
public:
    using FinishCallback = std::function<void(engine::Node*)>;

    static constexpr const char* kAtlas = "GUI/Slots/animPLights.plist";
    static constexpr int kFrames = 4;
    static constexpr float kFrameSeconds = 0.05f;
    static constexpr unsigned kLoops = 10;

    // n is 1..3 (red, blue, yellow); null otherwise.
    static engine::RefPtr<PlayerLightAnim> createWithLightNum(int n);
    // The frame name of frame 1..4 of light n.
    static std::string frameName(int n, int frame);

    void setFinishCallback(FinishCallback callback) { _finishCallback = std::move(callback); }
    void run();

protected:
    PlayerLightAnim() = default;
    bool initWithLightNum(int n);

private:
    engine::RefPtr<engine::Animation> _animation;
    FinishCallback _finishCallback;
};
