#pragma once

#include "engine/2d/Texture2D.h"

#include <string>

namespace engine {

// A region of a texture shown as one picture. `rect` is the region in the texture (origin at
// its top-left, size as the picture stands upright); `rotated` means the atlas packer stored it
// turned a quarter clockwise. Packers trim transparent borders: `originalSize` is the untrimmed
// picture and `offset` moves the trimmed region's centre from the untrimmed centre (y up).
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(const std::string& textureFile, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                                 const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    // Where the trimmed region sits inside the untrimmed box, in node space (y up).
    Rect getTrimmedBox() const;

    // The name the frame was registered under in an atlas; empty for frames made in code.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

} // namespace engine
