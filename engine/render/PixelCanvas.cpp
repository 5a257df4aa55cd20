/*
 * Holds a picture as one packed word per pixel, fills all or part of it, reads single pixels back
 * and writes it out as a PNG.
 */
#include "engine/render/PixelCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

void PixelCanvas::resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    // Old content is lost and every word is 0, alpha included, so a clear has to follow before the
    // picture is opaque.
    _pixels.assign(static_cast<size_t>(_width) * _height, 0);
}

void PixelCanvas::clear(const Color4B& color) {
    std::fill(_pixels.begin(), _pixels.end(), PackedColor::pack(color.r, color.g, color.b, 255));
}

void PixelCanvas::clear(const Color4B& color, const PixelBounds& area) {
    // Intersecting boxes that do not meet can leave x1 below x0, and std::fill over such a
    // reversed range would run out of the row.
    if (area.empty())
        return;
    const uint32_t packed = PackedColor::pack(color.r, color.g, color.b, 255);
    for (int y = area.y0; y < area.y1; ++y)
        std::fill(row(y) + area.x0, row(y) + area.x1, packed);
}

Color4B PixelCanvas::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {0, 0, 0, 0};
    return PackedColor::unpack(_pixels[static_cast<size_t>(y) * _width + x]);
}

bool PixelCanvas::savePng(const std::string& path, std::string& error) const {
    if (_width == 0 || _height == 0) {
        error = "the picture is empty";
        return false;
    }
    // SDL only reads the pixels through this surface; it never writes them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(_pixels.data()), _width, _height,
                                                              32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved)
        error = "cannot write " + path + ": " + IMG_GetError();
    // The surface borrows the canvas's pixels, so this frees only the wrapper.
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace engine
