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
