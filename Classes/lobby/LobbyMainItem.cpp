/*
 * Builds a button from one picture, lays a language-dependent text picture over it and calls the
 * given function when a touch ends on it.
 */
#include "lobby/LobbyMainItem.h"

#include "engine/ui/ImageView.h"

using engine::ui::Widget;

engine::RefPtr<LobbyMainItem> LobbyMainItem::create(const std::string& picture, const std::string& textBase,
                                                    std::function<void()> onTouch) {
    engine::RefPtr<LobbyMainItem> item(new LobbyMainItem());
    item->build(picture, textBase, std::move(onTouch));
    return item;
}

void LobbyMainItem::build(const std::string& picture, const std::string& textBase, std::function<void()> onTouch) {
    loadTextureNormal(picture);
    setScale9Enabled(true);
    setCapInsets(engine::Rect());
    // The size comes from the texture, so the picture must be loaded first.
    setContentSize(getNormalTextureSize());
    auto text = engine::ui::ImageView::create();
    text->setAnchorPoint({0, 0});
    addChild(text);
    _text.wrap(text.get(), textBase);
    // The tile keeps its own copy of onTouch, which must hold a callable.
    addTouchEventListener([onTouch = std::move(onTouch)](Widget*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            onTouch();
    });
}
