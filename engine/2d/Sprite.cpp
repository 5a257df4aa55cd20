/*
 * Shows one picture region in a node and answers hit tests against it. Each picture setter leaves
 * either an emptied sprite or a matching rect, rotation, offset and content size, so an atlas
 * frame and a bare texture region are handled alike afterwards. Both draw() and coversPoint() take
 * their placement from drawnBox(), which keeps what is hit in step with what is shown.
 */
#include "engine/2d/Sprite.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> sprite = create();
    sprite->setTexture(file);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    RefPtr<Sprite> sprite = create(file);
    // An empty sprite must keep size 0, and setTextureRect() would set a content size even without
    // a texture.
    if (!sprite->isEmpty())
        sprite->setTextureRect(rect);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    RefPtr<Sprite> sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    RefPtr<Sprite> sprite = createWithTexture(texture);
    if (!sprite->isEmpty())
        sprite->setTextureRect(rect, rotated, rect.size);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<Sprite> sprite = create();
    sprite->setSpriteFrame(name);
    return sprite;
}

// Leaves _pictureName and the flips as they were; the overloads that take a string write the name
// after this has run.
void Sprite::clear() {
    _texture.reset();
    _frame.reset();
    _rect = {};
    _rotated = false;
    _offset = {};
    setContentSize({});
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().addImage(file));
    // Set last, because the texture overload writes the texture's own name. After a failed load
    // the sprite is empty but still carries the requested file name.
    _pictureName = file;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        clear();
        return;
    }
    // Held before the old frame is let go, since that frame may own the same texture.
    _texture = RefPtr<Texture2D>(texture);
    _frame.reset();
    _pictureName = texture->getName();
    setTextureRect({{0, 0}, texture->getContentSize()}, false, texture->getContentSize());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // A region set directly replaces the frame, so isFrameDisplayed() turns false and
    // getSpriteFrame() has to build one.
    _frame.reset();
    _rect = rect;
    _rotated = rotated;
    _offset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        clear();
        return;
    }
    RefPtr<SpriteFrame> keep(frame); // the frame may be the last owner of itself via _frame
    _texture = RefPtr<Texture2D>(frame->getTexture());
    _frame = keep;
    _rect = frame->getRect();
    _rotated = frame->isRotated();
    _offset = frame->getOffset();
    _pictureName = frame->getName().empty() ? _texture->getName() : frame->getName();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
    _pictureName = frameName;
}

RefPtr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (_frame)
        return _frame;
    // Built anew on each call and not stored, so isFrameDisplayed() is false for it. With no
    // texture the factory returns null.
    RefPtr<SpriteFrame> frame =
        SpriteFrame::createWithTexture(_texture.get(), _rect, _rotated, _offset, getContentSize());
    if (frame)
        frame->setName(_pictureName);
    return frame;
}

// Centres the trimmed region in the content box, then shifts it by the offset. Content 100x80,
// rect 60x40 and offset (5, -10) give origin (25, 10). A flip mirrors the box within the content:
// flipped in x it spans 15 to 75 instead of 25 to 85.
Rect Sprite::drawnBox() const {
    const Size& content = getContentSize();
    Rect box{(content.width - _rect.size.width) / 2 + _offset.x, (content.height - _rect.size.height) / 2 + _offset.y,
             _rect.size.width, _rect.size.height};
    if (_flippedX)
        box.origin.x = content.width - box.getMaxX();
    if (_flippedY)
        box.origin.y = content.height - box.getMaxY();
    return box;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (!_texture)
        return;
    const Color3B color = getDisplayedColor();
    renderer.drawTexture(*_texture, _rect, _rotated, worldTransform, drawnBox(),
                         {color.r, color.g, color.b, getDisplayedOpacity()}, _flippedX, _flippedY);
}

bool Sprite::coversPoint(const Vec2& localPoint, float alphaThreshold) const {
    if (!_texture)
        return false;
    const Rect box = drawnBox();
    // The size check also protects the divisions below from a zero width or height.
    if (!box.containsPoint(localPoint) || box.size.width <= 0 || box.size.height <= 0)
        return false;
    if (alphaThreshold >= 1)
        return true;
    float u = (localPoint.x - box.origin.x) / box.size.width;
    float v = (box.getMaxY() - localPoint.y) / box.size.height; // from the top
    // drawnBox() has mirrored the box only; the position inside it must be mirrored too to reach
    // the right source pixel.
    if (_flippedX)
        u = 1 - u;
    if (_flippedY)
        v = 1 - v;
    // The upright picture point; a rotated region holds it turned a quarter clockwise.
    const float px = u * _rect.size.width;
    const float py = v * _rect.size.height;
    // For an upright 40x20 picture stored rotated, the region is 20 wide and 40 high, and the
    // picture's top-left (0, 0) lands at its top-right (20, 0).
    const float tx = _rotated ? _rect.size.height - py : px;
    const float ty = _rotated ? px : py;
    const float spanX = _rotated ? _rect.size.height : _rect.size.width;
    const float spanY = _rotated ? _rect.size.width : _rect.size.height;
    // The far edges belong to the last pixel row and column.
    const auto pixel = [](float origin, float at, float span) {
        // With origin 10 and span 20, a point at 20 is clamped to 19.5 and gives pixel 29, not 30.
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        return static_cast<int>(std::floor(origin + std::clamp(at, 0.0f, std::max(0.0f, span - 0.5f))));
    };
    const auto alpha = _texture->alphaAt(pixel(_rect.origin.x, tx, spanX), pixel(_rect.origin.y, ty, spanY));
    if (!alpha)
        return true; // not decodable: the box is all we know
    // Strictly greater, so a fully transparent pixel misses even at threshold 0; at 0.5, alpha 128
    // counts and 127 does not.
    return static_cast<float>(*alpha) / 255.0f > alphaThreshold;
}

} // namespace engine
