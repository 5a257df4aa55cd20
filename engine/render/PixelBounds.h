#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels, [x0, x1) x [y0, y1); empty when either side is not positive.
struct PixelBounds {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBounds intersect(const PixelBounds& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The smallest bounds holding both; an empty side adds nothing.
    PixelBounds unite(const PixelBounds& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

} // namespace engine
