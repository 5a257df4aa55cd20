#pragma once

#include "ArtEntry.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>

namespace artgen {

// Draws one placeholder picture per manifest entry. Text is drawn with one TrueType font
// opened at whatever sizes the labels need.
class Painter {
public:
    explicit Painter(std::string fontPath);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A new RGBA surface that the caller frees, or null when SDL cannot make one.
    SDL_Surface* paint(const ArtEntry& entry);

private:
    void drawBox(SDL_Surface* target, const ArtEntry& entry);
    void drawPanel(SDL_Surface* target, const ArtEntry& entry);
    void drawCard(SDL_Surface* target, const ArtEntry& entry);
    void drawBack(SDL_Surface* target, const ArtEntry& entry);
    void drawChip(SDL_Surface* target, const ArtEntry& entry);
    void drawCells(SDL_Surface* target, const ArtEntry& entry, bool framed);
    // The text as large as it fits into the area, centred; nothing when it cannot be read.
    void drawLabel(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour);
    TTF_Font* font(int size);

    std::string _fontPath;
    std::map<int, TTF_Font*> _fonts;
};

} // namespace artgen
