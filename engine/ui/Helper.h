#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Text;

// Lookups in a widget tree, and setters that take the null a failed lookup gives.
class Helper {
public:
    // The first widget with that name, depth first from `root` itself, children in their
    // drawing order; nodes that are not widgets are searched through. Null when none matches.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The same widget seen as a T; null also when the widget of that name is of another kind.
    template <class T>
    static T* seekWidgetByName(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekWidgetByName(root, name));
    }
    static Widget* seekWidgetByTag(Node* root, int tag);

    // Do nothing for a null node, so that a layout without the widget changes nothing.
    static void setVisible(Node* node, bool visible);
    static void setText(Text* text, const std::string& value);
};

} // namespace engine::ui
