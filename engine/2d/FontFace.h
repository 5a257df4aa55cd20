#pragma once

#include "engine/2d/PlacedGlyph.h"
#include "engine/2d/TextAlignment.h"
#include "engine/2d/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One opened font file at one size. FontLibrary owns the faces; labels only borrow them.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The width of one line of UTF-8 text, in points.
    float measure(const std::string& utf8) const;
    // The distance from one line to the next.
    float lineHeight() const;
    // Whether every character of the text has a glyph in this font.
    bool hasGlyphsFor(const std::string& utf8) const;
    // White text (alpha carries the coverage) on a transparent picture of `box`, lines placed
    // by the alignments; what does not fit is cut off. Null for an empty box.
    RefPtr<Texture2D> render(const std::vector<std::string>& lines, const Size& box, TextHAlignment hAlignment,
                             TextVAlignment vAlignment) const;

    // One glyph's coverage, rows top first; empty for a glyph that cannot be drawn.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
    };
    Bitmap renderGlyph(char32_t code) const;
    // Where render() puts each glyph's bitmap (renderGlyph) in the picture of the same lines:
    // overlaying the bitmaps there gives that picture. False, with `glyphs` unspecified, when a
    // line cannot be put together glyph by glyph (its font moves some pairs of glyphs closer
    // or apart); such text is drawn from its picture.
    bool placeGlyphs(const std::vector<std::string>& lines, const Size& box, TextHAlignment hAlignment,
                     TextVAlignment vAlignment, std::vector<PlacedGlyph>& glyphs) const;

private:
    friend class FontLibrary;
    struct Impl;
    struct LinePlacement;
    bool placeLine(const std::string& line, LinePlacement& placement) const;
    explicit FontFace(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};

} // namespace engine
