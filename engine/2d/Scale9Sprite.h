#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/StencilShape.h"
#include "engine/base/Node.h"

#include <string>

namespace engine {

// A nine-slice picture. The cap insets name the centre region of the picture (origin at its
// top-left, in picture points); the corners keep their size, the edges stretch along one axis
// and the centre along both when the content size changes. All-zero insets mean "not given"
// and take the middle third of each side. With nine-slice off the whole picture stretches.
// The anchor starts at the centre.
class Scale9Sprite : public Node, public StencilShape {
public:
    static RefPtr<Scale9Sprite> create();
    static RefPtr<Scale9Sprite> create(const std::string& file);
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets);
    static RefPtr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name, const Rect& capInsets = {});

    // The picture; the content size becomes its size. A missing picture empties the node
    // (size 0).
    void setTexture(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    const Size& getOriginalSize() const { return _originalSize; }

    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    // The same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    const std::string& getPictureName() const { return _pictureName; }
    bool isEmpty() const { return !_frame; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    bool coversPoint(const Vec2& localPoint, float alphaThreshold) const override;

protected:
    Scale9Sprite();

private:
    void showFrame(SpriteFrame* frame, const std::string& pictureName);
    // The centre region actually used, clamped into the picture.
    Rect effectiveInsets() const;
    void drawSlices(Renderer& renderer, const AffineTransform& worldTransform, const Color4B& tint);
    void drawPiece(Renderer& renderer, const AffineTransform& worldTransform, const Rect& source,
                   const Rect& destination, const Color4B& tint);

    RefPtr<SpriteFrame> _frame;
    Size _originalSize;
    Rect _capInsets;
    bool _scale9Enabled = true;
    bool _flippedX = false;
    bool _flippedY = false;
    std::string _pictureName;
};

} // namespace engine
