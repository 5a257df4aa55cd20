/*
 * Creates textures from files or memory and hands out their RGBA bytes. When a file's header gives
 * its size, the texture starts without pixels and getPixels() decodes them on first demand; the
 * other ways of creating one fill _pixels at once. Once filled, _pixels stays for the texture's
 * life, and later reads share that surface. _pixels and _decodeFailed are mutable so that const
 * readers can fill them.
 */
#include "engine/2d/Texture2D.h"

#include "engine/2d/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <iostream>

namespace engine {

// The decoded picture, always in RGBA byte order.
struct Texture2D::Pixels {
    SDL_Surface* surface = nullptr;

    // Takes ownership of a non-null surface: view() reads it unchecked, and a copy would free it
    // twice.
    explicit Pixels(SDL_Surface* s) : surface(s) {}
    ~Pixels() { SDL_FreeSurface(surface); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // The view borrows the surface's memory, so it must not outlive the texture.
    PixelView view() const {
        return {static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
    }
};

namespace {

SDL_Surface* decodeFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded)
        return nullptr;
    // Conversion makes a second surface, so the loaded one is freed whether or not it succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

} // namespace

Texture2D::Texture2D(std::string path, int width, int height)
    : _path(std::move(path)), _width(width), _height(height) {}

// Defaulted here because unique_ptr needs the complete Pixels type to delete it.
Texture2D::~Texture2D() = default;

RefPtr<Texture2D> Texture2D::createWithFile(const std::string& fullPath) {
    if (auto size = ImageHeader::readSize(fullPath)) {
        return RefPtr<Texture2D>(new Texture2D(fullPath, size->width, size->height));
    }
    // Formats without a header reader are decoded once to learn their size; a PNG or JPEG
    // whose header is damaged is not worth decoding.
    if (ImageHeader::hasKnownSignature(fullPath))
        return nullptr;
    SDL_Surface* decoded = decodeFile(fullPath);
    if (!decoded)
        return nullptr;
    RefPtr<Texture2D> texture(new Texture2D(fullPath, decoded->w, decoded->h));
    texture->_pixels = std::make_unique<Pixels>(decoded);
    return texture;
}

RefPtr<Texture2D> Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                              const std::string& name) {
    // The size must match exactly: 2 by 3 pixels need 24 bytes. The cast makes the multiplication
    // run in size_t, not int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    for (int row = 0; row < height; ++row) {
        // Surface rows may be padded, so the destination advances by pitch and the source by width
        // * 4.
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                    rgba.data() + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    RefPtr<Texture2D> texture(new Texture2D(name, width, height));
    texture->_pixels = std::make_unique<Pixels>(surface);
    return texture;
}

PixelView Texture2D::getPixels() const {
    if (_pixels)
        return _pixels->view();
    // One failure is final for this texture; later calls do not touch the file again.
    if (_decodeFailed)
        return {};
    SDL_Surface* decoded = decodeFile(_path);
    if (!decoded) {
        _decodeFailed = true;
        std::cerr << "cannot decode picture " << _path << ": " << IMG_GetError() << '\n';
        return {};
    }
    _pixels = std::make_unique<Pixels>(decoded);
    return _pixels->view();
}

bool Texture2D::isDecoded() const { return _pixels != nullptr; }

std::optional<uint8_t> Texture2D::alphaAt(int x, int y) const {
    const PixelView pixels = getPixels();
    // Bounds come from the decoded surface, not from the size read out of the header.
    if (!pixels.data || x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return std::nullopt;
    // Alpha is a pixel's fourth byte: with a pitch of 40, (2, 1) reads byte 40 + 8 + 3 = 51.
    return pixels.data[static_cast<size_t>(y) * pixels.pitch + static_cast<size_t>(x) * 4 + 3];
}

} // namespace engine
