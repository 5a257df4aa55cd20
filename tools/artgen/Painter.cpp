#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace artgen {

namespace {

// Below this a label cannot be read, so tiny pictures stay plain.
constexpr int kSmallestText = 7;

Uint32 mapped(const SDL_Surface* target, Colour c) { return SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a); }

void putPixel(SDL_Surface* target, int x, int y, Uint32 pixel) {
    auto* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
    reinterpret_cast<Uint32*>(row)[x] = pixel;
}

Colour mixed(Colour c, Colour with, float amount) {
    const auto mix = [amount](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * amount)); };
    return {mix(c.r, with.r), mix(c.g, with.g), mix(c.b, with.b), c.a};
}

Colour opaque(Colour c) {
    c.a = 255;
    return c;
}

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kGrey{150, 150, 150, 255};

Colour readableOn(Colour background) {
    const int luminance = (299 * background.r + 587 * background.g + 114 * background.b) / 1000;
    return luminance > 140 ? Colour{20, 20, 20, 255} : kWhite;
}

void fill(SDL_Surface* target, const SDL_Rect& area, Colour colour) {
    SDL_FillRect(target, &area, mapped(target, colour));
}

void frame(SDL_Surface* target, const SDL_Rect& area, int thickness, Colour colour) {
    const int t = std::min({thickness, area.w / 2, area.h / 2});
    fill(target, {area.x, area.y, area.w, t}, colour);
    fill(target, {area.x, area.y + area.h - t, area.w, t}, colour);
    fill(target, {area.x, area.y, t, area.h}, colour);
    fill(target, {area.x + area.w - t, area.y, t, area.h}, colour);
}

// Distance of a pixel centre outside a rectangle with rounded corners; <= 0 inside.
float outsideRounded(int x, int y, int width, int height, float radius) {
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = std::clamp(px, radius, width - radius);
    const float cy = std::clamp(py, radius, height - radius);
    return std::hypot(px - cx, py - cy) - radius;
}

void roundedCard(SDL_Surface* target, Colour inside, Colour border, int borderWidth) {
    const float radius = std::min(target->w, target->h) / 10.0f;
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            const float d = outsideRounded(x, y, target->w, target->h, radius);
            if (d > 0)
                continue;
            putPixel(target, x, y, mapped(target, d > -borderWidth ? border : inside));
        }
    }
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

const char* suitSymbol(const std::string& name) {
    if (name == "diamond")
        return "\u2666";
    if (name == "club")
        return "\u2663";
    if (name == "heart")
        return "\u2665";
    return "\u2660";
}

SDL_Rect inset(SDL_Rect area, int by) {
    return {area.x + by, area.y + by, std::max(0, area.w - 2 * by), std::max(0, area.h - 2 * by)};
}

} // namespace

Painter::Painter(std::string fontPath) : _fontPath(std::move(fontPath)) {}

Painter::~Painter() {
    for (auto& [size, opened] : _fonts)
        TTF_CloseFont(opened);
}

SDL_Surface* Painter::paint(const ArtEntry& entry) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target)
        return nullptr;
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    const SDL_Rect whole{0, 0, entry.width, entry.height};
    switch (entry.kind) {
    case ArtKind::Box: drawBox(target, entry); break;
    case ArtKind::Panel: drawPanel(target, entry); break;
    case ArtKind::Text: drawLabel(target, inset(whole, 1), entry.labels[0], entry.colour); break;
    case ArtKind::Suit: drawLabel(target, inset(whole, 1), suitSymbol(entry.labels[0]), entry.colour); break;
    case ArtKind::Card: drawCard(target, entry); break;
    case ArtKind::Back: drawBack(target, entry); break;
    case ArtKind::Chip: drawChip(target, entry); break;
    case ArtKind::Glyphs: drawCells(target, entry, false); break;
    case ArtKind::Cells: drawCells(target, entry, true); break;
    }
    return target;
}

void Painter::drawPanel(SDL_Surface* target, const ArtEntry& entry) {
    const SDL_Rect whole{0, 0, target->w, target->h};
    fill(target, whole, entry.colour);
    frame(target, whole, std::max(1, std::min(target->w, target->h) / 40), mixed(entry.colour, kWhite, 0.45f));
}

void Painter::drawBox(SDL_Surface* target, const ArtEntry& entry) {
    drawPanel(target, entry);
    const SDL_Rect whole{0, 0, target->w, target->h};
    const Colour ink = readableOn(entry.colour);
    const std::string name = entry.labels.empty() ? fileName(entry.path) : entry.labels[0];
    const SDL_Rect text = inset(whole, std::max(2, target->w / 16));
    drawLabel(target, {text.x, text.y + text.h / 4, text.w, text.h / 3}, name, ink);
    const std::string size = std::to_string(target->w) + "x" + std::to_string(target->h);
    drawLabel(target, {text.x, text.y + text.h * 3 / 5, text.w, text.h / 6}, size, ink);
}

void Painter::drawCard(SDL_Surface* target, const ArtEntry& entry) { roundedCard(target, entry.colour, kGrey, 2); }

void Painter::drawBack(SDL_Surface* target, const ArtEntry& entry) {
    roundedCard(target, entry.colour, kWhite, std::max(3, target->w / 20));
    const Colour stripe = mixed(opaque(entry.colour), kWhite, 0.25f);
    const int margin = std::max(6, target->w / 10);
    for (int y = margin; y < target->h - margin; ++y) {
        for (int x = margin; x < target->w - margin; ++x) {
            if ((x + y) % 10 < 3 || (x - y + 1000) % 10 < 3)
                putPixel(target, x, y, mapped(target, stripe));
        }
    }
}

void Painter::drawChip(SDL_Surface* target, const ArtEntry& entry) {
    const float centreX = target->w / 2.0f, centreY = target->h / 2.0f;
    const float radius = std::min(target->w, target->h) / 2.0f - 0.5f;
    const Colour edge = mixed(entry.colour, kBlack, 0.35f);
    const Colour inner = mixed(entry.colour, kWhite, 0.3f);
    const float pi = 3.14159265f;
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            const float dx = x + 0.5f - centreX, dy = y + 0.5f - centreY;
            const float r = std::hypot(dx, dy) / radius;
            if (r > 1.0f)
                continue;
            // Eight white spots on the rim, as on a casino chip.
            const float turn = (std::atan2(dy, dx) + pi) / (2 * pi) * 8;
            const bool spot = r > 0.74f && r < 0.94f && turn - std::floor(turn) < 0.45f;
            Colour c = r > 0.94f ? edge : spot ? kWhite : r < 0.6f ? inner : entry.colour;
            putPixel(target, x, y, mapped(target, c));
        }
    }
    const int side = static_cast<int>(radius * 0.85f);
    const SDL_Rect label{static_cast<int>(centreX) - side / 2, static_cast<int>(centreY) - side / 2, side, side};
    drawLabel(target, label, entry.labels[0], readableOn(inner));
}

void Painter::drawCells(SDL_Surface* target, const ArtEntry& entry, bool framed) {
    for (std::size_t i = 0; i < entry.labels.size(); ++i) {
        const int column = static_cast<int>(i) % entry.columns;
        const int row = static_cast<int>(i) / entry.columns;
        const SDL_Rect cell{column * entry.cellWidth, row * entry.cellHeight, entry.cellWidth, entry.cellHeight};
        if (framed) {
            fill(target, cell, entry.colour);
            frame(target, cell, 2, opaque(entry.colour));
        }
        const Colour ink = framed ? readableOn(entry.colour) : entry.colour;
        drawLabel(target, inset(cell, std::max(1, entry.cellHeight / 10)), entry.labels[i], ink);
    }
}

void Painter::drawLabel(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour) {
    if (text.empty() || area.h < kSmallestText)
        return;
    int size = area.h;
    int width = 0, height = 0;
    // Glyph boxes grow a little faster than the point size; shrink until the text fits.
    while (size >= kSmallestText) {
        TTF_Font* face = font(size);
        if (!face || TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0)
            return;
        if (width <= area.w && height <= area.h * 1.15f)
            break;
        const float scale = std::min(static_cast<float>(area.w) / width, area.h * 1.15f / height);
        size = std::min(size - 1, static_cast<int>(size * scale));
    }
    if (size < kSmallestText)
        return;
    const SDL_Color ink{colour.r, colour.g, colour.b, colour.a};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font(size), text.c_str(), ink);
    if (!rendered)
        return;
    SDL_Rect at{area.x + (area.w - rendered->w) / 2, area.y + (area.h - rendered->h) / 2, rendered->w, rendered->h};
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_FreeSurface(rendered);
}

TTF_Font* Painter::font(int size) {
    const auto found = _fonts.find(size);
    if (found != _fonts.end())
        return found->second;
    TTF_Font* opened = TTF_OpenFont(_fontPath.c_str(), size);
    if (opened)
        _fonts.emplace(size, opened);
    return opened;
}

} // namespace artgen
