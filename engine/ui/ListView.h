#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine::ui {

// A scroll view that lines its items up in one column (vertical) or one row (horizontal),
// first item at the top (left), `itemsMargin` apart. The items are laid out again after every
// change to the list; call refreshView after an item changed its size.
class ListView : public ScrollView {
public:
    // Where items narrower than the list sit across it: LEFT or RIGHT in vertical lists, TOP
    // or BOTTOM in horizontal ones; anything else centres them.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static RefPtr<ListView> create();

    // BOTH is taken as VERTICAL: a list runs one way.
    void setDirection(Direction direction) override;
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    template <class T>
    void pushBackCustomItem(const RefPtr<T>& item) {
        pushBackCustomItem(static_cast<Widget*>(item.get()));
    }
    template <class T>
    void insertCustomItem(const RefPtr<T>& item, size_t index) {
        insertCustomItem(static_cast<Widget*>(item.get()), index);
    }
    // An index past the end does nothing.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();

    const std::vector<RefPtr<Widget>>& getItems() const { return _items; }
    Widget* getItem(size_t index) const;
    // -1 when the widget is not an item of this list.
    long getIndex(const Widget* item) const;

    void refreshView();

protected:
    ListView();
    void onSizeChanged() override;

private:
    void forgetDetachedItems();
    float crossOffset(const Rect& box) const;

    std::vector<RefPtr<Widget>> _items;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
};

} // namespace engine::ui
