#pragma once

#include "engine/2d/Texture2D.h"
#include "engine/base/Types.h"
#include "engine/render/PackedColor.h"
#include "engine/render/PixelBounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An opaque picture (bytes R, G, B, A; rows top first) that premultiplied colours are blended
// onto.
class PixelCanvas {
public:
    void resize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }

    // The alpha is ignored: the picture is opaque.
    void clear(const Color4B& color);
    // The same inside `area` only (which must lie inside the picture).
    void clear(const Color4B& color, const PixelBounds& area);
    void blend(int x, int y, uint32_t premultiplied) {
        const uint32_t a = PackedColor::alpha(premultiplied);
        if (a == 0)
            return;
        uint32_t& pixel = _pixels[static_cast<size_t>(y) * _width + x];
        pixel = a == 255 ? premultiplied : PackedColor::over(premultiplied, pixel);
    }

    uint32_t* row(int y) { return _pixels.data() + static_cast<size_t>(y) * _width; }

    // Transparent black outside the picture.
    Color4B pixelAt(int x, int y) const;
    PixelView view() const { return {reinterpret_cast<const uint8_t*>(_pixels.data()), _width, _height, _width * 4}; }
    // False (with the reason in `error`) for an empty picture or a file that cannot be written.
    bool savePng(const std::string& path, std::string& error) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _pixels;
};

} // namespace engine
