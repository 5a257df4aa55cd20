#pragma once

#include <string>

namespace engine {
class Node;
} // namespace engine

namespace engine::ui {
class Widget;
} // namespace engine::ui

// A view whose whole content is one layout file: the layout becomes its child and gives it its
// size, so that a list or a tab lays the view out as the file was drawn.
class LayoutContent {
public:
    // The layout's root, or null with nothing added when the file does not load.
    static engine::ui::Widget* attach(engine::Node* owner, const std::string& file);
};
