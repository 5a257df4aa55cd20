/*
 * Layers a cross over a background, with variants of each held in separate sprites that share one
 * box. onStateChanged() works out the visible sprites from brightness, highlight and selection, so
 * code that changes the selection or the loaded pictures calls it afterwards. A finished touch
 * goes through onTouchPhase(), which flips the selection and then tells the listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/2d/Scale9Sprite.h"
#include "engine/ui/PictureLoader.h"

namespace engine::ui {

RefPtr<CheckBox> CheckBox::create() { return RefPtr<CheckBox>(new CheckBox()); }

RefPtr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    RefPtr<CheckBox> box = create();
    // Only the plain background and cross are given, so these two stand in for the pressed and
    // disabled looks.
    box->loadTextures(background, "", cross, "", "", type);
    return box;
}

CheckBox::CheckBox()
    : _background(PictureLoader::createPlainSprite()), _backgroundSelected(PictureLoader::createPlainSprite()),
      _backgroundDisabled(PictureLoader::createPlainSprite()), _cross(PictureLoader::createPlainSprite()),
      _crossDisabled(PictureLoader::createPlainSprite()) {
    addRendererChild(_background, kRendererZ);
    addRendererChild(_backgroundSelected, kRendererZ);
    addRendererChild(_backgroundDisabled, kRendererZ);
    addRendererChild(_cross, kOverlayZ);
    addRendererChild(_crossDisabled, kOverlayZ);
    setTouchEnabled(true);
    onStateChanged();
}

CheckBox::~CheckBox() = default;

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    PictureLoader::show(*_background, background, type);
    PictureLoader::show(*_backgroundSelected, backgroundSelected, type);
    PictureLoader::show(*_cross, cross, type);
    PictureLoader::show(*_backgroundDisabled, backgroundDisabled, type);
    PictureLoader::show(*_crossDisabled, crossDisabled, type);
    // The flags must be set before onStateChanged() below, which reads them to choose between a
    // variant and the plain picture.
    _hasBackgroundSelected = !backgroundSelected.empty();
    _hasBackgroundDisabled = !backgroundDisabled.empty();
    _hasCrossDisabled = !crossDisabled.empty();
    setContentSize(_background->getOriginalSize());
    onStateChanged();
}

void CheckBox::setSelected(bool selected) {
    _selected = selected;
    onStateChanged();
}

void CheckBox::onSizeChanged() {
    const Size& size = getContentSize();
    for (Scale9Sprite* sprite : {_background.get(), _backgroundSelected.get(), _backgroundDisabled.get(), _cross.get(),
                                 _crossDisabled.get()}) {
        sprite->setContentSize(size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
}

void CheckBox::onStateChanged() {
    const bool dim = !isBright();
    const bool pressed = isHighlighted() && _hasBackgroundSelected;
    // The disabled background wins over the pressed one. Without a disabled picture, a box that is
    // not bright but highlighted still shows the pressed background, and exactly one of the three
    // is visible in each case.
    const bool dimBackground = dim && _hasBackgroundDisabled;
    _background->setVisible(!dimBackground && !pressed);
    _backgroundSelected->setVisible(!dimBackground && pressed);
    _backgroundDisabled->setVisible(dimBackground);
    // The cross falls back separately, so a disabled background can lie under the plain cross.
    const bool dimCross = dim && _hasCrossDisabled;
    _cross->setVisible(_selected && !dimCross);
    _crossDisabled->setVisible(_selected && dimCross);
}

void CheckBox::onTouchPhase(TouchEventType type, Touch*) {
    if (type != TouchEventType::ENDED)
        return;
    setSelected(!_selected);
    if (!_eventCallback)
        return;
    // Called through a copy, so that a listener may replace itself with addEventListener() without
    // destroying the function being run. The selection has already flipped, so isSelected() agrees
    // with the reported event.
    const EventCallback callback = _eventCallback;
    callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
}

} // namespace engine::ui
