#pragma once

// Layout: a panel.
//   background (a colour with its own opacity, a picture, optionally nine-slice)
//   clipping (the content shows only inside the panel's box; hit tests agree)
//   content (children added through a Layout go to its content parent, which is a clipping
//   node while clipping is on and the inner container in scroll views)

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

    // Content. These hide the Node functions of the same names so that children added through
    // a Layout land in its content parent; code holding a plain Node reaches the real children.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    template <class T, class... Args>
    void addChild(const RefPtr<T>& child, Args&&... args) {
        addChild(static_cast<Node*>(child.get()), std::forward<Args>(args)...);
    }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // The content only, without the panel's own background renderers.
    std::vector<RefPtr<Node>> getChildren() const;
    size_t getChildrenCount() const { return getChildren().size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    // Where children added through this Layout go.
    virtual Node* getContentParent() const { return clippingParent(); }

protected:
    Layout();
    void onSizeChanged() override;
    // The node that holds the panel's own content: the clipping node, or the panel itself.
    Node* clippingParent() const;

private:
    void updateBackGroundColor();
    void layoutBackGroundImage();
    void moveContent(Node* from, Node* to);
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
