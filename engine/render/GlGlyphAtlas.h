#pragma once

#include "engine/2d/FontFace.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// The glyphs of every font drawn so far, each rasterised once into a few large GL textures
// (pages) shared by all texts, so labels draw as quads that batch with each other and with
// whatever else uses the same page, and a changed text uploads only its new glyphs. Glyphs
// are kept as premultiplied white with a transparent border, so sampling up to a glyph's box
// reads what a picture of the whole text would hold there. Needs the GL context current
// whenever it is called, and when it goes away.
class GlGlyphAtlas {
public:
    static constexpr int kBorder = 1;

    struct Glyph {
        unsigned texture = 0; // 0 for a glyph without ink (a space)
        // The bitmap's place in the page, its border around it.
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Up to `mostPages` pages of `pageSize` x `pageSize` texels.
    explicit GlGlyphAtlas(int pageSize = 1024, size_t mostPages = 4) : _pageSize(pageSize), _mostPages(mostPages) {}
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    // Whether every glyph of the face fits a page, with room for the widest scripts' glyphs
    // (twice as wide as a line is high); a face that fails draws its texts as pictures.
    bool holdsGlyphsOf(const FontFace& face) const;
    // Null when the pages are full; clear() makes room for the glyphs from then on.
    const Glyph* glyphFor(const FontFace& face, char32_t code);
    // Forgets every glyph (the pages are kept and filled again).
    void clear();
    size_t pageCount() const { return _pages.size(); }
    int pageSize() const { return _pageSize; }

private:
    struct Key {
        const FontFace* face;
        char32_t code;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // Pages fill shelf by shelf: rows of glyphs as tall as the tallest in them.
    struct Page {
        unsigned texture = 0;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    // Where a box of this size (no larger than a page) goes; false when no page has room and
    // none can be added.
    bool reserve(int width, int height, unsigned& texture, int& x, int& y);
    void upload(unsigned texture, int x, int y, const FontFace::Bitmap& bitmap) const;

    int _pageSize;
    size_t _mostPages;
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    std::vector<Page> _pages;
    size_t _filling = 0; // the page glyphs go into
};

} // namespace engine
