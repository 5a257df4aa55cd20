#pragma once

#include "engine/2d/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

// Frames shown one after another, each for `delayPerUnit` seconds, `loops` times in a row.
class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> createWithSpriteFrames(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit = 0,
                                                    unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame showing a whole picture file; a missing picture adds nothing.
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite goes back to the frame it showed before once the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // One loop.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

private:
    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops);

    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
