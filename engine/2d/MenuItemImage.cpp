/*
 * Keeps up to three pictures as children and makes at most one of them visible. Picture setters go
 * through replaceImage, state changes come from setEnabled, selected and unselected, and both
 * routes end in showCurrentImage, which picks the picture from _enabled and _isSelected.
 */
#include "engine/2d/MenuItemImage.h"

#include "engine/2d/Sprite.h"

namespace engine {

namespace {

RefPtr<Node> spriteOrNothing(const std::string& file) {
    if (file.empty())
        return nullptr;
    return Sprite::create(file);
}

} // namespace

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            const std::string& disabledImage, Callback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    // These references keep the new sprites alive until the item holds them, because the setters
    // work on plain pointers.
    const RefPtr<Node> normal = spriteOrNothing(normalImage);
    const RefPtr<Node> selected = spriteOrNothing(selectedImage);
    const RefPtr<Node> disabled = spriteOrNothing(disabledImage);
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::replaceImage(RefPtr<Node>& slot, Node* image) {
    // Without this test, setting the same node again would remove it from the children and add it
    // back.
    if (slot.get() == image)
        return;
    if (slot)
        removeChild(slot.get());
    slot = RefPtr<Node>(image);
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showCurrentImage();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // Runs even when the node is unchanged, so a resized picture is measured again. With no normal
    // picture the item has the default size.
    setContentSize(image ? image->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Node* image) { replaceImage(_selected, image); }

void MenuItemImage::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

// A disabled item without a disabled picture keeps the normal one. With no picture to fall back
// on, shown is null and whatever is present gets hidden.
void MenuItemImage::showCurrentImage() {
    Node* shown = _normal.get();
    if (!_enabled && _disabled)
        shown = _disabled.get();
    if (_enabled && _isSelected && _selected)
        shown = _selected.get();
    for (Node* image : {_normal.get(), _selected.get(), _disabled.get()}) {
        if (image)
            image->setVisible(image == shown);
    }
}

void MenuItemImage::setEnabled(bool enabled) {
    _enabled = enabled;
    // Otherwise an item disabled while pressed would look pressed when enabled again.
    if (!enabled)
        _isSelected = false;
    showCurrentImage();
}

void MenuItemImage::selected() {
    if (!_enabled)
        return;
    _isSelected = true;
    showCurrentImage();
}

void MenuItemImage::unselected() {
    _isSelected = false;
    showCurrentImage();
}

void MenuItemImage::activate() {
    if (!_enabled || !_callback)
        return;
    RefPtr<MenuItemImage> keep(this); // the callback may remove the menu
    _callback(this);
}

} // namespace engine
