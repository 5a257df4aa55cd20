#pragma once

#include "engine/2d/TextAlignment.h"
#include "engine/2d/Texture2D.h"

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

private:
    friend class FontLibrary;
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};

} // namespace engine
