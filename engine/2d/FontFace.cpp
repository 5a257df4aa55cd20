#include "engine/2d/FontFace.h"

#include "engine/2d/FontFaceImpl.h"
#include "engine/2d/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

FontFace::FontFace(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

FontFace::~FontFace() = default;

float FontFace::measure(const std::string& utf8) const {
    if (utf8.empty())
        return 0;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(_impl->font, utf8.c_str(), &width, &height) != 0)
        return 0;
    return static_cast<float>(width);
}

float FontFace::lineHeight() const { return static_cast<float>(TTF_FontLineSkip(_impl->font)); }

bool FontFace::hasGlyphsFor(const std::string& utf8) const {
    for (char32_t c : TextLayout::decode(utf8)) {
        if (c < 0x20)
            continue; // control characters draw nothing anyway
        if (!TTF_GlyphIsProvided32(_impl->font, static_cast<Uint32>(c)))
            return false;
    }
    return true;
}

namespace {

// Copies the coverage of one rendered line into the picture, keeping the stronger alpha where
// lines touch (descenders reaching into the next line's box).
void mergeLine(const SDL_Surface& line, int left, int top, int width, int height, std::vector<uint8_t>& rgba) {
    for (int y = 0; y < line.h; ++y) {
        const int targetY = top + y;
        if (targetY < 0 || targetY >= height)
            continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line.pixels) + y * line.pitch);
        for (int x = 0; x < line.w; ++x) {
            const int targetX = left + x;
            if (targetX < 0 || targetX >= width)
                continue;
            const auto alpha = static_cast<uint8_t>(row[x] >> 24);
            uint8_t& target = rgba[(static_cast<size_t>(targetY) * width + targetX) * 4 + 3];
            target = std::max(target, alpha);
        }
    }
}

} // namespace

// A line is drawn glyph after glyph, each advancing the pen by its own width: a glyph's
// bitmap starts at the pen, or left of it by the glyph's overhang, and below the line's top by
// as much as the glyph stays under the font's ascent. The line's picture starts at its
// leftmost and topmost ink. Fonts whose pairs of glyphs are moved by shaping give lines of
// another width, which is how such lines are told apart.
struct FontFace::LinePlacement {
    std::vector<PlacedGlyph> glyphs; // relative to the pen's start and the line's top
    int left = 0;                    // where the picture starts, relative to the same
    int top = 0;
    int width = 0;
};

bool FontFace::placeLine(const std::string& line, LinePlacement& placement) const {
    const int ascent = TTF_FontAscent(_impl->font);
    int pen = 0;
    int right = 0;
    for (char32_t code : TextLayout::decode(line)) {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(_impl->font, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance) != 0)
            return false;
        placement.glyphs.push_back({code, pen + std::min(0, minX), std::min(0, ascent - maxY)});
        placement.left = std::min(placement.left, pen + minX);
        placement.top = std::min(placement.top, ascent - maxY);
        right = std::max(right, pen + maxX);
        pen += advance;
    }
    placement.width = std::max(right, pen) - placement.left;
    return static_cast<float>(placement.width) == measure(line);
}

bool FontFace::placeGlyphs(const std::vector<std::string>& lines, const Size& box, TextHAlignment hAlignment,
                           TextVAlignment vAlignment, std::vector<PlacedGlyph>& glyphs) const {
    glyphs.clear();
    const float skip = lineHeight();
    const float top = alignedTop(vAlignment, box.height, skip * static_cast<float>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        LinePlacement placement;
        if (!placeLine(lines[i], placement))
            return false;
        // Where render() puts the line's picture.
        const auto x = static_cast<int>(std::lround(alignedStart(hAlignment, box.width, measure(lines[i]))));
        const auto y = static_cast<int>(std::lround(top + skip * static_cast<float>(i)));
        for (const PlacedGlyph& glyph : placement.glyphs)
            glyphs.push_back({glyph.code, x + glyph.x - placement.left, y + glyph.y - placement.top});
    }
    return true;
}

FontFace::Bitmap FontFace::renderGlyph(char32_t code) const {
    Bitmap bitmap;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(_impl->font, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return bitmap;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb)
        return bitmap;
    bitmap.width = argb->w;
    bitmap.height = argb->h;
    bitmap.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            bitmap.alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return bitmap;
}

RefPtr<Texture2D> FontFace::render(const std::vector<std::string>& lines, const Size& box, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) const {
    const int width = static_cast<int>(std::ceil(box.width));
    const int height = static_cast<int>(std::ceil(box.height));
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;

    const float skip = lineHeight();
    const float top = alignedTop(vAlignment, box.height, skip * static_cast<float>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(_impl->font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb)
            continue;
        const float left = alignedStart(hAlignment, box.width, measure(lines[i]));
        mergeLine(*argb, static_cast<int>(std::lround(left)),
                  static_cast<int>(std::lround(top + skip * static_cast<float>(i))), width, height, rgba);
        SDL_FreeSurface(argb);
    }
    return Texture2D::createWithPixels(width, height, std::move(rgba), "text");
}

} // namespace engine
