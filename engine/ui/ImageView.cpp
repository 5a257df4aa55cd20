/*
 * Shows one picture in a sprite stretched to the view's box. Loading sizes the box to the picture,
 * or with nine-slice on fits the picture to the box; onSizeChanged() then keeps the sprite filling
 * it.
 */
#include "engine/ui/ImageView.h"

#include "engine/2d/Scale9Sprite.h"
#include "engine/ui/PictureLoader.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create() { return RefPtr<ImageView>(new ImageView()); }

RefPtr<ImageView> ImageView::create(const std::string& picture, TextureResType type) {
    RefPtr<ImageView> view = create();
    view->loadTexture(picture, type);
    return view;
}

ImageView::ImageView() : _renderer(PictureLoader::createPlainSprite()) { addRendererChild(_renderer, kRendererZ); }

ImageView::~ImageView() = default;

void ImageView::loadTexture(const std::string& picture, TextureResType type) {
    _picture = picture;
    _pictureType = type;
    PictureLoader::show(*_renderer, picture, type);
    // Insets set before the load are applied to the new picture too.
    _renderer->setCapInsets(_capInsets);
    if (_scale9) {
        onSizeChanged();
    } else {
        setContentSize(_renderer->getOriginalSize());
    }
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    _renderer->setScale9Enabled(enabled);
    // The box keeps its size when nine-slice is switched either way; only a later load without it
    // takes the picture's size.
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    _renderer->setCapInsets(capInsets);
}

void ImageView::onSizeChanged() {
    const Size& size = getContentSize();
    _renderer->setContentSize(size);
    _renderer->setPosition(size.width / 2, size.height / 2);
}

} // namespace engine::ui
