/*
 * Turns single touches into presses on the item children of a menu. The constructor registers a
 * listener, onTouchBegan picks an item through itemAt and keeps it in _tracked, and later events
 * act on that item alone until an end or a cancel empties _tracked. Both of those show the item
 * unpressed, but just an end can activate it.
 */
#include "engine/2d/Menu.h"

#include "engine/2d/ClippingNode.h"
#include "engine/base/Director.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"

namespace engine {

// The callbacks capture this without owning it, so the listener must not fire once the menu is
// gone.
Menu::Menu() {
    const Size visible = Director::getInstance().getVisibleSize();
    setPosition(visible.width / 2, visible.height / 2);
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItemImage>> items) {
    RefPtr<Menu> menu(new Menu());
    for (const auto& item : items)
        menu->addChild(item);
    return menu;
}

MenuItemImage* Menu::itemAt(const Vec2& worldPoint) const {
    // Front-most first: children draw in order, so the last one is on top.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        // A child of another type gives null here and is passed over, as are hidden and disabled
        // items, so an item behind them can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->convertToNodeSpace(worldPoint);
        if (!Rect({0, 0}, item->getContentSize()).containsPoint(local))
            continue;
        if (ClippingNode::isVisibleThroughClipping(item, worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one item is tracked a second finger is refused, so two items are never pressed at
    // once.
    if (!_enabled || _tracked || !isVisibleInTree())
        return false;
    MenuItemImage* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    _tracked = RefPtr<MenuItemImage>(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!_tracked)
        return;
    // The item shows pressed only while the finger is on it.
    if (itemAt(touch->getLocation()) == _tracked.get()) {
        _tracked->selected();
    } else {
        _tracked->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracked)
        return;
    // Relies on the move emptying _tracked, since a leftover item would make onTouchBegan refuse
    // the next touch. The local reference keeps the item alive through activate.
    RefPtr<MenuItemImage> item = std::move(_tracked);
    item->unselected();
    if (_enabled && itemAt(touch->getLocation()) == item.get())
        item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (!_tracked)
        return;
    RefPtr<MenuItemImage> item = std::move(_tracked);
    item->unselected();
}

} // namespace engine
