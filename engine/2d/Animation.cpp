/*
 * Builds and extends the frame list that an animation plays. Whichever way frames come in, null
 * ones are left out, so users of the list can count and show its entries without checking them.
 */
#include "engine/2d/Animation.h"

#include "engine/2d/TextureCache.h"

namespace engine {

Animation::Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops)
    : _frames(std::move(frames)), _delayPerUnit(delayPerUnit), _loops(loops) {}

// Starts with no frames and a delay of 0, so its duration stays 0 until both are set.
RefPtr<Animation> Animation::create() { return createWithSpriteFrames({}); }

RefPtr<Animation> Animation::createWithSpriteFrames(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit,
                                                    unsigned loops) {
    // A null entry left in would still count towards getDuration and take up a time slot.
    std::erase_if(frames, [](const RefPtr<SpriteFrame>& frame) { return !frame; });
    return RefPtr<Animation>(new Animation(std::move(frames), delayPerUnit, loops));
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame)
        _frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return;
    // The rectangle starts at the origin and spans the texture's content size, so the frame shows
    // the whole picture; it is named after the file.
    RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(texture, {{0, 0}, texture->getContentSize()});
    frame->setName(file);
    _frames.push_back(std::move(frame));
}

} // namespace engine
