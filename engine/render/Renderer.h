#pragma once

// Renderer: what nodes draw through.
//   shapes    fillRect, fillPolygon
//   pictures  drawTexture
//   clipping  beginClipStencil / beginClipContent / endClip

#include "engine/2d/PlacedGlyph.h"
#include "engine/base/Types.h"

#include <vector>

namespace engine {

class FontFace;
class Texture2D;

// Every call takes the node's world transform (design coordinates, y up) and a shape in the
// node's own space; implementations map design space to pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) = 0;
    // A convex or concave simple polygon, filled with one colour.
    virtual void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) = 0;

    // Draws the part `source` of the texture (pixels, origin at the picture's top-left corner,
    // y down) into `destination` (node space, y up). A rotated source is kept in the texture
    // turned a quarter clockwise, so it covers source.size with width and height swapped; it
    // is turned back while drawing. `tint` multiplies every pixel (alpha is the opacity).
    // Flipping mirrors the picture inside `destination`.
    virtual void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                             const Rect& destination, const Color4B& tint, bool flipX, bool flipY) = 0;

    // Whether text of a system font should come as glyphs through drawGlyphs; otherwise it
    // comes as one picture of the whole text through drawTexture.
    virtual bool drawsGlyphs() const { return false; }
    // The glyphs of `face` placed in a picture of the text (FontFace::placeGlyphs) that would be
    // drawn into `picture` (node space, one unit a pixel of it), white tinted by `tint`. What
    // falls outside the picture is cut off, as it is in the picture. False, with nothing drawn,
    // when this face's glyphs cannot come that way: the text then comes as its picture.
    virtual bool drawGlyphs(const FontFace& face, const std::vector<PlacedGlyph>& glyphs, const AffineTransform& world,
                            const Rect& picture, const Color4B& tint) {
        return false;
    }

    // Clipping is three steps. After beginClipStencil everything drawn builds the mask instead
    // of the picture: a pixel joins the mask where it is drawn with an alpha above
    // `alphaThreshold` (a threshold of 1 or more takes every pixel a shape covers, whatever its
    // alpha). After beginClipContent drawing goes to the picture again, but shows only inside
    // the mask (outside it when `inverted`). endClip drops the mask. Clips nest: an inner clip
    // shows only what the outer one lets through.
    virtual void beginClipStencil(bool inverted, float alphaThreshold) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;
};

} // namespace engine
