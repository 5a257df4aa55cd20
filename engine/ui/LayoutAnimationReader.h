#pragma once

#include "engine/ui/LayoutProperties.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// Reads the "animations" array of a layout file and gives the animations to the root.
class LayoutAnimationReader {
public:
    // False with `error` set ("animation "Animation0" tracks[1]: ...") at the first problem;
    // the root then keeps none of them.
    static bool read(const LayoutProperties& file, Widget& root, std::string& error);
};

} // namespace engine::ui
