/*
 * Draws a panel's background and optional clipping with helper nodes that are created only once
 * they are needed. The background setters store their value and then call one update method, so
 * they work in any order and settings made before a renderer exists take effect when it is
 * created. A change of size passes through onSizeChanged() to the colour layer, the picture and
 * the stencil. While clipping is on, the panel's content lives under the clipping node, and
 * clippingParent() tells which node that is at the moment.
 */
#include "engine/ui/Layout.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/base/LayerColor.h"
#include "engine/ui/PictureLoader.h"

namespace engine::ui {

RefPtr<Layout> Layout::create() { return RefPtr<Layout>(new Layout()); }

Layout::Layout() { setAnchorPoint({0, 0}); }

Layout::~Layout() = default;

// ---- background ----

void Layout::setBackGroundColorType(BackGroundColorType type) {
    _colorType = type;
    updateBackGroundColor();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _backGroundColor = color;
    updateBackGroundColor();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _backGroundOpacity = opacity;
    updateBackGroundColor();
}

// NONE drops the layer but keeps the stored colour and opacity, so going back to SOLID shows the
// same background again.
void Layout::updateBackGroundColor() {
    if (_colorType == BackGroundColorType::NONE) {
        removeRendererChild(_colorRenderer.get());
        _colorRenderer.reset();
        return;
    }
    if (!_colorRenderer) {
        _colorRenderer = LayerColor::create({255, 255, 255, 255}, getContentSize().width, getContentSize().height);
        addRendererChild(_colorRenderer, kBackgroundZ);
    }
    _colorRenderer->setColor(_backGroundColor);
    _colorRenderer->setOpacity(_backGroundOpacity);
}

void Layout::setBackGroundImage(const std::string& picture, TextureResType type) {
    if (picture.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!_imageRenderer) {
        _imageRenderer = Scale9Sprite::create();
        addRendererChild(_imageRenderer, kBackgroundImageZ);
    }
    _backGroundImageFile = picture;
    // The picture has to be shown before the layout step, which reads the original size from the
    // renderer.
    PictureLoader::show(*_imageRenderer, picture, type);
    layoutBackGroundImage();
}

void Layout::removeBackGroundImage() {
    removeRendererChild(_imageRenderer.get());
    _imageRenderer.reset();
    _backGroundImageFile.clear();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundScale9 = enabled;
    layoutBackGroundImage();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundCapInsets = capInsets;
    layoutBackGroundImage();
}

void Layout::layoutBackGroundImage() {
    if (!_imageRenderer)
        return;
    const Size& size = getContentSize();
    _imageRenderer->setScale9Enabled(_backGroundScale9);
    _imageRenderer->setCapInsets(_backGroundCapInsets);
    // For a panel of 200 x 100 the position is (100, 50) in both modes; only the renderer's size
    // depends on nine-slice.
    _imageRenderer->setContentSize(_backGroundScale9 ? size : _imageRenderer->getOriginalSize());
    _imageRenderer->setPosition(size.width / 2, size.height / 2);
}

void Layout::onSizeChanged() {
    const Size& size = getContentSize();
    if (_colorRenderer)
        _colorRenderer->setContentSize(size);
    layoutBackGroundImage();
    resizeStencil();
}

// ---- clipping ----

void Layout::setClippingEnabled(bool enabled) {
    if (enabled == isClippingEnabled())
        return;
    if (!enabled) {
        // Emptying _clipper first makes clippingParent() return the panel itself while the content
        // moves back, and the local reference keeps the old clipper alive until it is detached.
        const RefPtr<ClippingNode> clipper = std::move(_clipper);
        moveContentOutOf(clipper.get());
        removeRendererChild(clipper.get());
        _stencil.reset();
        return;
    }
    _stencil = DrawNode::create();
    _clipper = ClippingNode::create(_stencil);
    _clipper->setAnchorPoint({0, 0});
    // The panel's opacity and colour must still reach its content through the clip.
    _clipper->setCascadeOpacityEnabled(true);
    _clipper->setCascadeColorEnabled(true);
    resizeStencil();
    moveContentInto(_clipper.get());
    // Not below zero like the other renderers: touches go front to back in drawing order, and
    // the content must count as in front of the panel.
    addRendererChild(_clipper, 0);
}

void Layout::resizeStencil() {
    if (!_stencil)
        return;
    const Size& size = getContentSize();
    // Without clearing, the old rectangle would stay in the stencil and a panel that shrank would
    // still show content in its former box.
    _stencil->clear();
    _stencil->drawSolidRect({0, 0}, {size.width, size.height}, Color4F{1, 1, 1, 1});
    _clipper->setContentSize(size);
}

void Layout::moveContentInto(ClippingNode* clipper) {
    // Works on a copy because removal changes the child list; the copied references also keep a
    // child alive between its two parents. Renderer children stay with the panel, so the
    // background is not moved into the clip.
    for (const auto& child : std::vector<RefPtr<Node>>(getChildren())) {
        if (child->isRendererChild())
            continue;
        child->removeFromParentAndCleanup(false);
        clipper->addChild(child.get(), child->getLocalZOrder());
    }
}

void Layout::moveContentOutOf(ClippingNode* clipper) {
    for (const auto& child : std::vector<RefPtr<Node>>(clipper->getChildren())) {
        child->removeFromParentAndCleanup(false);
        addChildHere(child.get(), child->getLocalZOrder());
    }
}

Node* Layout::clippingParent() const {
    return _clipper ? static_cast<Node*>(_clipper.get()) : const_cast<Layout*>(this);
}

} // namespace engine::ui
