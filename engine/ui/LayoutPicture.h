#pragma once

#include "engine/ui/LayoutProperties.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A picture as layout files name it: a file path, or {"frame": name, "atlas": plist} for a
// frame of an atlas (the atlas is loaded into the frame cache when given).
struct LayoutPicture {
    std::string name;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;

    // False when the key is absent or malformed (then `properties` holds the error).
    static bool read(const LayoutProperties& properties, const std::string& key, LayoutPicture& out);
};

} // namespace engine::ui
