/*
 * Keeps three stacked sprites, one per state, and shows one of them at a time. Loads and setters
 * store their value and pass it to the sprites; after that onSizeChanged() fits the pictures to
 * the box and onStateChanged() picks the visible one through getVirtualRenderer(). The title label
 * is made by title() on the first title setting, while the getters answer with defaults until
 * then.
 */
#include "engine/ui/Button.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/ui/PictureLoader.h"

namespace engine::ui {

namespace {

constexpr float kDefaultTitleSize = 20;

} // namespace

RefPtr<Button> Button::create() { return RefPtr<Button>(new Button()); }

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type) {
    RefPtr<Button> button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

Button::Button()
    : _normal(PictureLoader::createPlainSprite()), _pressed(PictureLoader::createPlainSprite()),
      _disabled(PictureLoader::createPlainSprite()) {
    addRendererChild(_normal, kRendererZ);
    addRendererChild(_pressed, kRendererZ);
    addRendererChild(_disabled, kRendererZ);
    setTouchEnabled(true);
    // Settles the visibility from the start: with no pictures loaded, the normal sprite alone is
    // visible.
    onStateChanged();
}

Button::~Button() = default;

// ---- pictures ----

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadInto(Scale9Sprite& sprite, const std::string& picture, TextureResType type) {
    PictureLoader::show(sprite, picture, type);
    // The stored insets and nine-slice flag are applied with each load, so they hold for the new
    // picture whether they were set before or after it.
    sprite.setCapInsets(_capInsets);
    sprite.setScale9Enabled(_scale9);
}

void Button::loadTextureNormal(const std::string& picture, TextureResType type) {
    _normalPicture = picture;
    loadInto(*_normal, picture, type);
    // With nine-slice on, the box keeps its size and the new picture is fitted to it; otherwise a
    // 120 x 40 picture makes the box 120 x 40.
    if (_scale9) {
        onSizeChanged();
    } else {
        setContentSize(_normal->getOriginalSize());
    }
}

void Button::loadTexturePressed(const std::string& picture, TextureResType type) {
    _hasPressed = !picture.empty();
    loadInto(*_pressed, picture, type);
    // This picture's own size never changes the box, so it is fitted to the box as it is. The
    // state is then chosen again, because the flag set above may change which sprite shows, even
    // in the middle of a press.
    onSizeChanged();
    onStateChanged();
}

void Button::loadTextureDisabled(const std::string& picture, TextureResType type) {
    _hasDisabled = !picture.empty();
    loadInto(*_disabled, picture, type);
    onSizeChanged();
    onStateChanged();
}

Size Button::getNormalTextureSize() const { return _normal->getOriginalSize(); }

void Button::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    for (Scale9Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()})
        sprite->setScale9Enabled(enabled);
    // Turning nine-slice off keeps the current box; only the next load of the normal picture sizes
    // it again.
    onSizeChanged();
}

void Button::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    for (Scale9Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()})
        sprite->setCapInsets(capInsets);
}

Scale9Sprite* Button::getVirtualRenderer() const {
    // Disabled is tested first, so it wins over pressed. Without a disabled picture the test falls
    // through: a button that is not bright but highlighted shows its pressed picture if it has
    // one.
    if (!isBright() && _hasDisabled)
        return _disabled.get();
    if (isHighlighted() && _hasPressed)
        return _pressed.get();
    return _normal.get();
}

void Button::onStateChanged() {
    const Scale9Sprite* shown = getVirtualRenderer();
    for (Scale9Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()})
        sprite->setVisible(sprite == shown);
}

void Button::onSizeChanged() {
    const Size& size = getContentSize();
    for (Scale9Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        sprite->setContentSize(size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
    // The title is only centred, not resized, and is null until title() has made it.
    if (_title)
        _title->setPosition(size.width / 2, size.height / 2);
}

// ---- title ----

Label& Button::title() {
    if (!_title) {
        _title = Label::createWithSystemFont("", "Arial", kDefaultTitleSize);
        _title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        addRendererChild(_title, kOverlayZ);
        // The box may have got its size long before the title existed, so the new label is centred
        // now.
        onSizeChanged();
    }
    return *_title;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontName) { title().setSystemFontName(fontName); }

void Button::setTitleFontSize(float size) { title().setSystemFontSize(size); }

float Button::getTitleFontSize() const { return _title ? _title->getSystemFontSize() : kDefaultTitleSize; }

// The alpha is fixed at 255, so getTitleColor() loses nothing by dropping it.
void Button::setTitleColor(const Color3B& color) { title().setTextColor({color.r, color.g, color.b, 255}); }

Color3B Button::getTitleColor() const {
    if (!_title)
        return Color3B::white();
    const Color4B& color = _title->getTextColor();
    return {color.r, color.g, color.b};
}

} // namespace engine::ui
