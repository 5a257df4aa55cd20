#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

// Puts a picture named the way widgets name them (a file, or a frame of a loaded atlas) into
// the nine-slice sprite that draws it. An empty name or a missing picture empties the sprite.
class PictureLoader {
public:
    static void show(Scale9Sprite& sprite, const std::string& picture, Widget::TextureResType type);
    // The sprite a picture widget draws with: nine-slice off until the widget turns it on.
    static RefPtr<Scale9Sprite> createPlainSprite();
};

} // namespace engine::ui
