#pragma once

// Shared by FontFace.cpp and FontLibrary.cpp only; keeps SDL_ttf out of the public headers.

#include "engine/2d/FontFace.h"

#include <SDL_ttf.h>

namespace engine {

struct FontFace::Impl {
    TTF_Font* font = nullptr;

    explicit Impl(TTF_Font* f) : font(f) {}
    ~Impl() { TTF_CloseFont(font); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

} // namespace engine
