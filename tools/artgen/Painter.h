#pragma once

#include "ArtEntry.h"
#include "FontChooser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace artgen {

class Canvas;

// Draws one placeholder picture per manifest entry. Text is drawn with a Latin font, or with
// the CJK font when the Latin one lacks a character; a character neither has is an error, so
// that no picture ever shows empty boxes.
class Painter {
public:
    Painter(std::string latinFontPath, std::string cjkFontPath);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A new RGBA surface that the caller frees, or null with the reason in `error`.
    SDL_Surface* paint(const ArtEntry& entry, std::string& error);
    // False with the reason when the fonts cannot be opened.
    bool open(std::string& error) { return _fonts.open(error); }

private:
    void draw(SDL_Surface* target, const ArtEntry& entry);
    void drawBox(SDL_Surface* target, const ArtEntry& entry);
    void drawPanel(SDL_Surface* target, const ArtEntry& entry);
    void drawCard(SDL_Surface* target, const ArtEntry& entry);
    void drawBack(SDL_Surface* target, const ArtEntry& entry);
    void drawChip(SDL_Surface* target, const ArtEntry& entry);
    void drawCells(SDL_Surface* target, const ArtEntry& entry, bool framed);
    void drawFace(SDL_Surface* target, const ArtEntry& entry);
    void drawSpinner(SDL_Surface* target, const ArtEntry& entry);
    void drawIcon(SDL_Surface* target, const ArtEntry& entry);
    void drawWordmark(SDL_Surface* target, const ArtEntry& entry);
    void drawBackdrop(SDL_Surface* target, const ArtEntry& entry);
    void drawButton(SDL_Surface* target, const ArtEntry& entry);
    void drawTitle(SDL_Surface* target, const ArtEntry& entry);
    void drawGlow(SDL_Surface* target, const ArtEntry& entry);
    void drawMail(Canvas& canvas, Colour colour);
    void drawCoin(Canvas& canvas, Colour colour, const std::string& mark);
    void drawCrown(Canvas& canvas, Colour colour);
    void drawHeart(Canvas& canvas, float cx, float cy, float size, Colour colour);
    void drawGift(Canvas& canvas, Colour colour);
    // The text as large as it fits into the area, centred; nothing when it cannot be read.
    // With an outline, the text is ringed by that many pixels of `outline`.
    void drawLabel(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour,
                   int outlineWidth = 0, Colour outline = {});
    // The text at one size, from the left of the area and centred across it; smaller only
    // when it would not fit.
    void drawLabelAtSize(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour, int size);
    // Every text the entry draws has a font with all of its characters.
    bool lettered(const ArtEntry& entry, std::string& error);

    FontChooser _fonts;
};

} // namespace artgen
