#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/StencilShape.h"
#include "engine/base/Node.h"

#include <string>

namespace engine {

// A node that shows a picture: a whole file, a region of a texture or an atlas frame. A
// missing picture or frame gives an empty sprite (size 0, draws nothing), never null. Its
// content size is the untrimmed picture size; the anchor starts at the centre.
class Sprite : public Node, public StencilShape {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    // Shows the whole picture; a missing file empties the sprite.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }

    // Shows a region of the current texture (origin top-left); the content size follows.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    // A missing frame (null or an unknown name) empties the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown: the one set, or one made of the texture and rect; null when empty.
    RefPtr<SpriteFrame> getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == _frame.get(); }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // What tools show as the sprite's picture: the frame name, else the file it came from.
    const std::string& getPictureName() const { return _pictureName; }
    bool isEmpty() const { return !_texture; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    bool coversPoint(const Vec2& localPoint, float alphaThreshold) const override;

protected:
    Sprite();

private:
    void clear();
    // The trimmed region inside the content box, node space.
    Rect drawnBox() const;

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    bool _flippedX = false;
    bool _flippedY = false;
    std::string _pictureName;
};

} // namespace engine
