/*
 * Searches a node tree for a widget by name or tag, both through one recursive seek() that tests a
 * node before its children and stops at the first hit. The setters accept a null result.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Checks the cheap match first, so that the type test runs only on candidates.
template <class Matches>
Widget* seek(Node* node, const Matches& matches) {
    if (!node)
        return nullptr;
    if (matches(*node)) {
        // A matching node that is not a widget does not end the search: it goes on into that
        // node's children and then its siblings.
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    }
    for (const auto& child : node->getChildren()) {
        if (Widget* found = seek(child.get(), matches))
            return found;
    }
    return nullptr;
}

} // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&name](const Node& node) { return node.getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [tag](const Node& node) { return node.getTag() == tag; });
}

void Helper::setVisible(Node* node, bool visible) {
    if (node)
        node->setVisible(visible);
}

void Helper::setText(Text* text, const std::string& value) {
    if (text)
        text->setString(value);
}

} // namespace engine::ui
