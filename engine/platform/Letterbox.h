#pragma once

#include "engine/base/Types.h"

namespace engine {

// Where the picture sits in a window of any size: as large as fits while keeping the
// design's shape, centred, with bars on the two sides it does not fill. Window points are in
// pixels from the top left, as the window system gives them.
class Letterbox {
public:
    Letterbox() = default;
    // A design without a shape (not set yet) fills the whole window.
    static Letterbox fit(const Size& window, const Size& design);

    // The picture's size in whole pixels, and its top-left corner in the window.
    const Size& pictureSize() const { return _picture; }
    const Vec2& pictureOrigin() const { return _origin; }
    bool fillsWindow() const { return _picture == _window; }

    bool contains(const Vec2& windowPoint) const;
    // The same point in the picture's pixels; outside the picture, its nearest edge point.
    Vec2 toPicture(const Vec2& windowPoint) const;

private:
    Size _window;
    Size _picture;
    Vec2 _origin;
};

} // namespace engine
