/*
 * Draws a picture inside a clipping node and shows `percent` of the widget's width. The setters
 * for percent, direction and nine-slice, and a change of size, all go through layoutBar, which
 * redraws the stencil and places the sprite from the current fields. In plain mode the sprite
 * keeps its full size and the stencil cuts it; in nine-slice mode the stencil is fully open and
 * the sprite itself is resized.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/ui/PictureLoader.h"

#include <algorithm>

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create() { return RefPtr<LoadingBar>(new LoadingBar()); }

RefPtr<LoadingBar> LoadingBar::create(const std::string& picture, float percent, TextureResType type) {
    RefPtr<LoadingBar> bar = create();
    bar->loadTexture(picture, type);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() : _stencil(DrawNode::create()), _bar(PictureLoader::createPlainSprite()) {
    // Created in the body, not the initializer list: _clipper is declared before _stencil, so
    // there it would be initialized while _stencil was still unset.
    _clipper = ClippingNode::create(_stencil);
    _clipper->setAnchorPoint({0, 0});
    _clipper->setCascadeOpacityEnabled(true);
    _clipper->setCascadeColorEnabled(true);
    _clipper->addChild(_bar);
    addRendererChild(_clipper, kRendererZ);
}

LoadingBar::~LoadingBar() = default;

void LoadingBar::loadTexture(const std::string& picture, TextureResType type) {
    _picture = picture;
    PictureLoader::show(*_bar, picture, type);
    // With nine-slice the widget keeps its size and the new picture is fitted to it; otherwise the
    // widget takes the picture's size.
    if (_scale9) {
        layoutBar();
    } else {
        setContentSize(_bar->getOriginalSize());
    }
}

void LoadingBar::setPercent(float percent) {
    _percent = std::clamp(percent, 0.0f, 100.0f);
    layoutBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    layoutBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    _bar->setScale9Enabled(enabled);
    layoutBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) { _bar->setCapInsets(capInsets); }

void LoadingBar::onSizeChanged() { layoutBar(); }

void LoadingBar::layoutBar() {
    const Size& size = getContentSize();
    // At 25 percent of a width of 200, 50 is shown: from 0 to 50 for LEFT, from 150 to 200 for
    // RIGHT.
    const float shown = size.width * _percent / 100;
    // The shown part starts at the bar's fixed end: the left edge, or the right one.
    const float start = _direction == Direction::LEFT ? 0 : size.width - shown;
    _clipper->setContentSize(size);
    // Shapes add up in a draw node, so without clearing, the old wider rectangle would stay open
    // and the bar could not shrink.
    _stencil->clear();
    if (_scale9) {
        _stencil->drawSolidRect({0, 0}, {size.width, size.height}, Color4F{1, 1, 1, 1});
        _bar->setContentSize({shown, size.height});
        _bar->setPosition(start + shown / 2, size.height / 2);
        // At zero percent there is no width to stretch into, so the sprite is hidden.
        _bar->setVisible(shown > 0);
        return;
    }
    _stencil->drawSolidRect({start, 0}, {start + shown, size.height}, Color4F{1, 1, 1, 1});
    _bar->setContentSize(size);
    _bar->setPosition(size.width / 2, size.height / 2);
    // Undoes the hiding above when nine-slice is turned off after the bar stood at zero.
    _bar->setVisible(true);
}

} // namespace engine::ui
