#include "engine/ui/PictureLoader.h"

#include "engine/2d/Scale9Sprite.h"

namespace engine::ui {

void PictureLoader::show(Scale9Sprite& sprite, const std::string& picture, Widget::TextureResType type) {
    // No name means no picture, which is not worth a report about a missing file.
    if (picture.empty()) {
        sprite.setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    if (type == Widget::TextureResType::PLIST) {
        sprite.setSpriteFrame(picture);
    } else {
        sprite.setTexture(picture);
    }
}

RefPtr<Scale9Sprite> PictureLoader::createPlainSprite() {
    RefPtr<Scale9Sprite> sprite = Scale9Sprite::create();
    sprite->setScale9Enabled(false);
    return sprite;
}

} // namespace engine::ui
