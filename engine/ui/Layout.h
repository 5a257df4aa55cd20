#pragma once

// Layout: a panel.
//   background (a colour with its own opacity, a picture, optionally nine-slice)
//   clipping (the content shows only inside the panel's box; hit tests agree)
//   content (children go to its content parent: the clipping node while clipping is on, the
//   inner container in scroll views)

#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class DrawNode;
class LayerColor;
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static RefPtr<Layout> create();
    ~Layout() override;

    // Background
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _backGroundOpacity; }

    // Without nine-slice the picture keeps its own size, centred; with it, it fills the panel.
    void setBackGroundImage(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return _backGroundImageFile; }
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundCapInsets; }

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return _clipper != nullptr; }

protected:
    Layout();
    void onSizeChanged() override;
    Node* getContentParent() const override { return clippingParent(); }
    // The node that holds the panel's own content: the clipping node, or the panel itself.
    Node* clippingParent() const;

private:
    void updateBackGroundColor();
    void layoutBackGroundImage();
    void moveContentInto(ClippingNode* clipper);
    void moveContentOutOf(ClippingNode* clipper);
    void resizeStencil();

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backGroundColor;
    uint8_t _backGroundOpacity = 255;
    RefPtr<LayerColor> _colorRenderer;

    std::string _backGroundImageFile;
    RefPtr<Scale9Sprite> _imageRenderer;
    bool _backGroundScale9 = false;
    Rect _backGroundCapInsets;

    RefPtr<ClippingNode> _clipper;
    RefPtr<DrawNode> _stencil;
};

} // namespace engine::ui
