#pragma once

#include "engine/ui/Widget.h"

// Screens act when a touch is released on a widget, never on touch-down.
inline bool touchEnded(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}
