/*
 * Draws a picture stretched to the node's content size, either as nine slices whose corners keep
 * their size or as a single piece. The picture setters all end in showFrame, which stores the
 * frame and resets the content size. At draw time effectiveInsets finds the middle slice,
 * sliceAxis splits columns and rows, and drawPiece maps a slice into the texture, handling rotated
 * frames and flips.
 */
#include "engine/2d/Scale9Sprite.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// The three spans of one axis: source lengths in the picture and destination lengths in the
// node. When the node is smaller than both caps together, the caps shrink alike.
struct Axis {
    // Both arrays run in picture order: first cap, middle, last cap. For rows that means top to
    // bottom.
    std::array<float, 3> source;
    std::array<float, 3> destination;
};

// A picture length of 30 with a cap start of 10 and a middle of 10 has caps of 20 in total. A node
// length of 100 gives 10, 80, 10, while a node length of 10 halves the caps to 5, 0, 5.
Axis sliceAxis(float pictureLength, float capStart, float capLength, float nodeLength) {
    const float first = capStart;
    const float last = pictureLength - capStart - capLength;
    const float caps = first + last;
    const float shrink = caps > nodeLength && caps > 0 ? nodeLength / caps : 1.0f;
    return {{first, capLength, last}, {first * shrink, std::max(0.0f, nodeLength - caps), last * shrink}};
}

} // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Scale9Sprite> Scale9Sprite::create() { return RefPtr<Scale9Sprite>(new Scale9Sprite()); }

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file) { return create(file, {}); }

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    RefPtr<Scale9Sprite> sprite = create();
    sprite->setTexture(file);
    sprite->setCapInsets(capInsets);
    return sprite;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    RefPtr<Scale9Sprite> sprite = create();
    sprite->setSpriteFrame(frame);
    sprite->setCapInsets(capInsets);
    return sprite;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    RefPtr<Scale9Sprite> sprite = create();
    sprite->setSpriteFrame(name);
    sprite->setCapInsets(capInsets);
    return sprite;
}

void Scale9Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    // Wraps the whole texture in a frame, so plain files and atlas frames share one drawing path.
    // If no texture comes back the frame is null, and the sprite has no picture to draw.
    RefPtr<SpriteFrame> frame =
        texture ? SpriteFrame::createWithTexture(texture, {{0, 0}, texture->getContentSize()}) : nullptr;
    showFrame(frame.get(), file);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) { showFrame(frame, frame ? frame->getName() : std::string()); }

void Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    // The requested name is recorded even when the cache finds no frame for it.
    showFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName), frameName);
}

void Scale9Sprite::showFrame(SpriteFrame* frame, const std::string& pictureName) {
    _frame = RefPtr<SpriteFrame>(frame);
    _pictureName = pictureName;
    // Slices come from the packed region; trimmed borders of an atlas frame are not restored.
    _originalSize = frame ? frame->getRect().size : Size();
    // Replaces whatever content size was set before, so a stretched size has to be set after the
    // picture.
    setContentSize(_originalSize);
}

// Worked out from the current picture size whenever slices are drawn, so _capInsets itself stays
// unclamped and still applies when the picture changes.
Rect Scale9Sprite::effectiveInsets() const {
    const float w = _originalSize.width;
    const float h = _originalSize.height;
    // A default rectangle means no insets were given, and the picture is cut into thirds: 30 by 60
    // gives a middle slice at (10, 20) of size 10 by 20.
    if (_capInsets == Rect())
        return {w / 3, h / 3, w / 3, h / 3};
    const float x = std::clamp(_capInsets.origin.x, 0.0f, w);
    const float y = std::clamp(_capInsets.origin.y, 0.0f, h);
    // The middle may not run past the picture, which keeps the last cap from going negative. With
    // a width of 30, an x of 25 and an inset width of 10, the middle is cut to 5.
    return {x, y, std::clamp(_capInsets.size.width, 0.0f, w - x), std::clamp(_capInsets.size.height, 0.0f, h - y)};
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (!_frame)
        return;
    const Color3B color = getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, getDisplayedOpacity()};
    if (_scale9Enabled) {
        drawSlices(renderer, worldTransform, tint);
        return;
    }
    drawPiece(renderer, worldTransform, {{0, 0}, _originalSize}, {{0, 0}, getContentSize()}, tint);
}

void Scale9Sprite::drawSlices(Renderer& renderer, const AffineTransform& worldTransform, const Color4B& tint) {
    const Rect insets = effectiveInsets();
    const Size& content = getContentSize();
    const Axis columns = sliceAxis(_originalSize.width, insets.origin.x, insets.size.width, content.width);
    const Axis rows = sliceAxis(_originalSize.height, insets.origin.y, insets.size.height, content.height);
    float sourceY = 0;
    // Source rows run down from the picture's top while node y runs up, so destinations start at
    // the top edge and descend. With a height of 100 and caps of 10, the rows sit at y 90, 10 and
    // 0.
    float destinationTop = content.height;
    for (size_t row = 0; row < 3; ++row) {
        float sourceX = 0;
        float destinationX = 0;
        const float destinationHeight = rows.destination[row];
        for (size_t column = 0; column < 3; ++column) {
            const Rect source{sourceX, sourceY, columns.source[column], rows.source[row]};
            const Rect destination{destinationX, destinationTop - destinationHeight, columns.destination[column],
                                   destinationHeight};
            drawPiece(renderer, worldTransform, source, destination, tint);
            sourceX += columns.source[column];
            destinationX += columns.destination[column];
        }
        sourceY += rows.source[row];
        destinationTop -= destinationHeight;
    }
}

// `source` is a part of the upright picture (origin top-left); it is found in the texture,
// where a rotated frame keeps the picture turned a quarter clockwise.
void Scale9Sprite::drawPiece(Renderer& renderer, const AffineTransform& worldTransform, const Rect& source,
                             const Rect& destination, const Color4B& tint) {
    // Slices are empty when an inset touches the picture's edge, or when the caps use up the node
    // and leave no middle.
    if (source.size.width <= 0 || source.size.height <= 0 || destination.size.width <= 0 ||
        destination.size.height <= 0) {
        return;
    }
    const Rect& region = _frame->getRect();
    Rect inTexture{region.origin.x + source.origin.x, region.origin.y + source.origin.y, source.size.width,
                   source.size.height};
    if (_frame->isRotated()) {
        // The picture's top edge lies along the right side of the stored region. For a 30 by 60
        // picture, the top-left slice of 10 by 20 starts 60 - 20 = 40 from the region's left and 0
        // from its top. The size stays upright, and the rotated flag is passed on to the renderer.
        inTexture.origin = {region.origin.x + _originalSize.height - source.getMaxY(),
                            region.origin.y + source.origin.x};
    }
    Rect placed = destination;
    const Size& content = getContentSize();
    // Flipping needs two parts: the slice moves to the mirrored place here, and the flags below
    // mirror its pixels. In a width of 100, a slice covering 0 to 10 moves to x 90.
    if (_flippedX)
        placed.origin.x = content.width - destination.getMaxX();
    if (_flippedY)
        placed.origin.y = content.height - destination.getMaxY();
    renderer.drawTexture(*_frame->getTexture(), inTexture, _frame->isRotated(), worldTransform, placed, tint, _flippedX,
                         _flippedY);
}

// The threshold is ignored: the whole content box counts as covered, transparent pixels included.
bool Scale9Sprite::coversPoint(const Vec2& localPoint, float) const {
    if (!_frame)
        return false;
    return Rect({0, 0}, getContentSize()).containsPoint(localPoint);
}

} // namespace engine
