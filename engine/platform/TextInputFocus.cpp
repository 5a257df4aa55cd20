/*
 * Keeps track of which attached text field gets the keyboard input. refresh() gathers the attached
 * fields below the root, moves the focus to one that is not focused yet and detaches the rest;
 * typing and deleting go through it first, so they act on the current field.
 */
#include "engine/platform/TextInputFocus.h"

#include <vector>

namespace engine {

namespace {

void collectAttached(Node& node, std::vector<RefPtr<ui::TextField>>& out) {
    if (auto* field = dynamic_cast<ui::TextField*>(&node); field && field->isAttachedWithIME()) {
        out.emplace_back(field);
    }
    for (const auto& child : node.getChildren())
        collectAttached(*child, out);
}

} // namespace

void TextInputFocus::refresh(Node* root) {
    std::vector<RefPtr<ui::TextField>> attached;
    if (root)
        collectAttached(*root, attached);
    // With A focused and B newly attached, B wins and A is detached below. If several fields are
    // new, the last in tree order wins.
    RefPtr<ui::TextField> newest;
    for (const auto& field : attached) {
        if (field.get() != _focused.get())
            newest = field;
    }
    if (newest) {
        _focused = newest;
    } else if (attached.empty()) {
        _focused.reset();
    }
    for (const auto& field : attached) {
        if (field.get() != _focused.get())
            field->detachWithIME();
    }
}

void TextInputFocus::insertText(Node* root, const std::string& text) {
    refresh(root);
    if (_focused)
        _focused->insertText(text);
}

void TextInputFocus::deleteBackward(Node* root) {
    refresh(root);
    if (_focused)
        _focused->deleteBackward();
}

} // namespace engine
