#pragma once

#include "engine/ui/TextField.h"

#include <string>

namespace engine {

class Node;

// The one text field the keyboard types into. Fields attach their input method themselves
// (a tap, or the game's code) and nothing stops two from being attached at once; a desktop
// has one keyboard, so the field that attached last takes it and the others are detached, as
// a phone's input method does.
class TextInputFocus {
public:
    // Brings the focus up to date with the fields attached below `root` (the running scene).
    void refresh(Node* root);
    ui::TextField* focused() const { return _focused.get(); }

    // Both refresh first, so a field attached by code since the last call gets the keys.
    void insertText(Node* root, const std::string& text);
    void deleteBackward(Node* root);

private:
    RefPtr<ui::TextField> _focused;
};

} // namespace engine
