/*
 * Scales the design to the largest size the window can show and centres it; the point methods then
 * subtract the picture's corner to go from window to picture pixels.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(const Size& window, const Size& design) {
    Letterbox box;
    box._window = window;
    box._picture = window;
    if (design.width <= 0 || design.height <= 0 || window.width <= 0 || window.height <= 0)
        return box;
    // The tighter direction decides: a 960x640 design in a 1920x1080 window gives min(2, 1.6875),
    // so a 1620x1080 picture with its corner at x 150.
    const float scale = std::min(window.width / design.width, window.height / design.height);
    // Whole pixels, and never a pixel more than the window has.
    box._picture = {std::min(window.width, std::round(design.width * scale)),
                    std::min(window.height, std::round(design.height * scale))};
    box._origin = {std::floor((window.width - box._picture.width) / 2),
                   std::floor((window.height - box._picture.height) / 2)};
    return box;
}

// The right and bottom edges count as outside here, while toPicture() may return them.
bool Letterbox::contains(const Vec2& windowPoint) const {
    const Vec2 inside = windowPoint - _origin;
    return inside.x >= 0 && inside.y >= 0 && inside.x < _picture.width && inside.y < _picture.height;
}

Vec2 Letterbox::toPicture(const Vec2& windowPoint) const {
    const Vec2 inside = windowPoint - _origin;
    return {std::clamp(inside.x, 0.0f, _picture.width), std::clamp(inside.y, 0.0f, _picture.height)};
}

} // namespace engine
