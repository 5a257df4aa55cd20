/*
 * Describes a texture region as an immutable picture, apart from its name. The factories all end
 * in the five-argument createWithTexture(), the one place that calls the constructor.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/2d/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : _texture(texture), _rect(rect), _rotated(rotated), _offset(offset), _originalSize(originalSize) {}

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, {}, rect.size);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                                   const Vec2& offset, const Size& originalSize) {
    // A frame therefore has a texture from the start, which Sprite::setSpriteFrame() relies on
    // when it reads the texture's name.
    if (!texture)
        return nullptr;
    return RefPtr<SpriteFrame>(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

// An original of 64x64 with a 40x20 rect and offset (2, -3) gives origin (14, 19).
Rect SpriteFrame::getTrimmedBox() const {
    return {(_originalSize.width - _rect.size.width) / 2 + _offset.x,
            (_originalSize.height - _rect.size.height) / 2 + _offset.y, _rect.size.width, _rect.size.height};
}

} // namespace engine
