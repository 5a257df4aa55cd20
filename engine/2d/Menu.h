#pragma once

#include "engine/2d/MenuItemImage.h"
#include "engine/base/Node.h"

#include <vector>

namespace engine {

class Touch;

// Holds picture buttons and feeds them touches through a touch listener of its own (scene
// graph priority, swallowing what it claims). A touch is claimed when it begins on an enabled,
// visible item; the item shows pressed while the finger is on it and fires when released on
// it. The menu starts at the centre of the visible area, so items at (0, 0) sit there.
class Menu : public Node {
public:
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItemImage>> items = {});

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    Menu();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItemImage* itemAt(const Vec2& worldPoint) const;

    bool _enabled = true;
    RefPtr<MenuItemImage> _tracked;
};

} // namespace engine
