/*
 * Rasterises glyphs on first use and packs them into shared texture pages. glyphFor() looks in the
 * map first, then renders the bitmap, reserves a box on a shelf and uploads it with its border.
 * When the pages are full it returns null, and the caller has to draw what still uses them before
 * calling clear().
 */
#include "engine/render/GlGlyphAtlas.h"

#include "engine/render/GlTextureCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// False for an empty bitmap too, so a glyph without pixels takes no room in a page.
bool hasInk(const FontFace::Bitmap& bitmap) {
    return std::any_of(bitmap.alpha.begin(), bitmap.alpha.end(), [](uint8_t a) { return a != 0; });
}

} // namespace

size_t GlGlyphAtlas::KeyHash::operator()(const Key& key) const {
    // The multiplication spreads neighbouring character codes over the whole hash before they are
    // mixed with the face's address.
    return std::hash<const void*>()(key.face) ^ (std::hash<char32_t>()(key.code) * 0x9e3779b97f4a7c15ull);
}

GlGlyphAtlas::~GlGlyphAtlas() {
    for (const Page& page : _pages)
        glDeleteTextures(1, &page.texture);
}

bool GlGlyphAtlas::holdsGlyphsOf(const FontFace& face) const {
    // With pages of 1024, a line height of 511 needs 2 * 511 + 2 = 1024 and passes, while 512
    // needs 1026 and fails.
    const double largest = 2.0 * std::ceil(face.lineHeight()) + 2 * kBorder;
    return largest <= _pageSize;
}

const GlGlyphAtlas::Glyph* GlGlyphAtlas::glyphFor(const FontFace& face, char32_t code) {
    const Key key{&face, code};
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return &found->second;
    const FontFace::Bitmap bitmap = face.renderGlyph(code);
    Glyph glyph;
    // A glyph larger than a page that holdsGlyphsOf let through is left out like a space,
    // rather than emptying the pages for it over and over.
    const bool fits = bitmap.width + 2 * kBorder <= _pageSize && bitmap.height + 2 * kBorder <= _pageSize;
    // The entry keeps texture 0 and is still stored, so the glyph is not rasterised again at the
    // next use. Pointers into the map survive later insertions, but not clear().
    if (!hasInk(bitmap) || !fits)
        return &_glyphs.emplace(key, glyph).first->second;
    if (!reserve(bitmap.width + 2 * kBorder, bitmap.height + 2 * kBorder, glyph.texture, glyph.x, glyph.y))
        return nullptr;
    upload(glyph.texture, glyph.x, glyph.y, bitmap);
    // The box includes the border; the stored position is that of the bitmap inside it.
    glyph.x += kBorder;
    glyph.y += kBorder;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    return &_glyphs.emplace(key, glyph).first->second;
}

void GlGlyphAtlas::clear() {
    // Texels stay in the pages; upload() writes a whole box, border included, over whatever was
    // there.
    _glyphs.clear();
    for (Page& page : _pages)
        page.shelfX = page.shelfY = page.shelfHeight = 0;
    _filling = 0;
}

bool GlGlyphAtlas::reserve(int width, int height, unsigned& texture, int& x, int& y) {
    // _filling moves forward only, so room left in a page that was passed over is not used until
    // clear().
    for (; _filling < _mostPages; ++_filling) {
        if (_filling == _pages.size())
            _pages.push_back({GlTextureCache::newTexture(_pageSize, _pageSize, nullptr)});
        Page& page = _pages[_filling];
        // With shelfX at 1000 in a page of 1024, a box 24 wide still fits, while one 30 wide
        // starts a new shelf below the tallest box of this one.
        if (page.shelfX + width > _pageSize) {
            page.shelfY += page.shelfHeight;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        if (page.shelfY + height > _pageSize)
            continue;
        texture = page.texture;
        x = page.shelfX;
        y = page.shelfY;
        page.shelfX += width;
        page.shelfHeight = std::max(page.shelfHeight, height);
        return true;
    }
    return false;
}

void GlGlyphAtlas::upload(unsigned texture, int x, int y, const FontFace::Bitmap& bitmap) const {
    const int width = bitmap.width + 2 * kBorder;
    const int height = bitmap.height + 2 * kBorder;
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height, 0);
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            const uint32_t a = bitmap.alpha[static_cast<size_t>(row) * bitmap.width + column];
            // Repeats the coverage in all four bytes: 0x80 gives 0x80808080, half-covered white,
            // premultiplied. Equal bytes also make the byte order irrelevant.
            texels[static_cast<size_t>(row + kBorder) * width + column + kBorder] = a * 0x01010101u;
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

} // namespace engine
