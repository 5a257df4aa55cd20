/*
 * Keeps an ordered list of items beside the child list of the inner container and derives every
 * position from it. Changes to the items, direction, gravity, margin or view size end in
 * refreshView, which sizes the inner container first and then places the items inside it. Items
 * can also leave through removeFromParent, so the list is matched against the real parents before
 * it is changed or laid out. Getters do not do this and may still show a departed item until the
 * next change.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

RefPtr<ListView> ListView::create() { return RefPtr<ListView>(new ListView()); }

ListView::ListView() = default;

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    refreshView();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, _items.size()); }

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item)
        return;
    // Departed items go first, so that `index` counts only items still in the list.
    forgetDetachedItems();
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(item));
    // Must come before refreshView, which drops any item whose parent is not the inner container.
    addChild(item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    forgetDetachedItems();
    if (index >= _items.size())
        return;
    // Holds a reference, since erasing the list's own one could otherwise destroy the item before
    // removeFromParent.
    const RefPtr<Widget> item = _items[index];
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    // Done here as well as in removeItem: the last index has to be taken after departed items are
    // gone, or it could lie past the end and remove nothing.
    forgetDetachedItems();
    if (!_items.empty())
        removeItem(_items.size() - 1);
}

void ListView::removeAllItems() {
    const auto items = std::move(_items);
    _items.clear();
    for (const auto& item : items) {
        // An item that has since moved to another parent is left where it is.
        if (item->getParent() == getInnerContainer())
            item->removeFromParent();
    }
    refreshView();
}

Widget* ListView::getItem(size_t index) const { return index < _items.size() ? _items[index].get() : nullptr; }

long ListView::getIndex(const Widget* item) const {
    const auto found = std::find_if(_items.begin(), _items.end(), [item](const auto& i) { return i.get() == item; });
    return found == _items.end() ? -1 : static_cast<long>(found - _items.begin());
}

// A screen may have taken an item out with removeFromParent; the list follows.
void ListView::forgetDetachedItems() {
    const Node* inner = getInnerContainer();
    std::erase_if(_items, [inner](const auto& item) { return item->getParent() != inner; });
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

// Offset of an item's box across the list. In a vertical list 300 wide, an item 100 wide has 200
// to spare: LEFT gives 0, RIGHT 200, anything else 100. A wider item has negative spare and, when
// centred, sticks out equally on both sides.
float ListView::crossOffset(const Rect& box) const {
    const Size& view = getContentSize();
    if (getDirection() == Direction::VERTICAL) {
        const float spare = view.width - box.size.width;
        return _gravity == Gravity::LEFT ? 0 : _gravity == Gravity::RIGHT ? spare : spare / 2;
    }
    const float spare = view.height - box.size.height;
    return _gravity == Gravity::BOTTOM ? 0 : _gravity == Gravity::TOP ? spare : spare / 2;
}

void ListView::refreshView() {
    forgetDetachedItems();
    const bool vertical = getDirection() == Direction::VERTICAL;
    float length = 0;
    for (const auto& item : _items) {
        const Size size = item->getBoundingBox().size;
        length += vertical ? size.height : size.width;
    }
    // The margin lies between items only. The check also keeps the unsigned size() - 1 from
    // wrapping round on an empty list.
    if (!_items.empty())
        length += _itemsMargin * static_cast<float>(_items.size() - 1);
    const Size& view = getContentSize();
    setInnerContainerSize(vertical ? Size{view.width, length} : Size{length, view.height});

    // Starts from the container's real height, not `length`, because the container is at least as
    // tall as the view. With y growing upwards, items of 50 and 30 with margin 10 in a view 200
    // high get their lower edges at 150 and 110, so a short list hangs from the top.
    float cursor = vertical ? getInnerContainerSize().height : 0;
    for (const auto& item : _items) {
        const Rect box = item->getBoundingBox();
        if (vertical) {
            cursor -= box.size.height;
            placeBox(*item, {crossOffset(box), cursor});
            cursor -= _itemsMargin;
        } else {
            placeBox(*item, {cursor, crossOffset(box)});
            cursor += box.size.width + _itemsMargin;
        }
    }
}

} // namespace engine::ui
