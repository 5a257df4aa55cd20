#pragma once

// GlRenderer: draws scenes with OpenGL ES 3.0.
//   canvas    the framebuffer of its own, and reading it back
//   frames    renderScene, presenting into a window
//   batches   quads and triangles gathered per texture
//   drawing   shapes, pictures, glyphs of texts from the glyph atlas
//   clipping  one stencil bit per open clip

#include "engine/render/FrameRenderer.h"
#include "engine/render/GlGlyphAtlas.h"
#include "engine/render/GlTextureCache.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The GPU path, beside the software SdlRenderer and drawing the same pictures up to rounding:
// premultiplied alpha with source-over blending, bilinear sampling kept inside each source
// region by the shader, pixel-centre coverage of shape edges, and clips as stencil bits (the
// alpha threshold discards fragments while a mask is drawn). Draws go into batches that break
// only where the texture or the clip state changes. Frames are drawn into a framebuffer of the
// renderer's own (rows top first, so reading it back needs no flip) and copied to a window by
// present().
//
// Needs a current OpenGL ES 3.0 context, the same one, whenever it is called and when it goes
// away: an EglSurfacelessContext headless, SDL's context in a window.
class GlRenderer : public FrameRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void setCanvas(int pixelsWide, int pixelsHigh, float viewScale) override;
    int getPixelsWide() const override { return _width; }
    int getPixelsHigh() const override { return _height; }
    void renderScene(Node& root) override;
    // Copies the last frame into the default framebuffer of `width` x `height` pixels (the
    // window's), scaled to fill it.
    void present(int width, int height);
    // The same into the `width` x `height` pixels at (`x`, `y`) from the top left of a
    // `windowWidth` x `windowHeight` framebuffer, the rest of which turns black.
    void presentInto(int x, int y, int width, int height, int windowWidth, int windowHeight);

    void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) override;
    void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) override;
    void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                     const Rect& destination, const Color4B& tint, bool flipX, bool flipY) override;
    bool drawsGlyphs() const override { return true; }
    bool drawGlyphs(const FontFace& face, const std::vector<PlacedGlyph>& glyphs, const AffineTransform& world,
                    const Rect& picture, const Color4B& tint) override;
    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

protected:
    // Reads the frame back the first time after it was drawn.
    const PixelCanvas& picture() const override;

private:
    struct Vertex {
        float x, y;              // pixels, y down
        float u, v;              // texels
        uint8_t colour[4];       // premultiplied tint
        uint16_t x0, y0, x1, y1; // the texels sampling stays within
    };
    struct Clip {
        bool inverted = false;
        float alphaThreshold = 1;
        bool buildingStencil = true;
        // Clips deeper than the stencil has bits change nothing.
        bool ignored = false;
    };
    struct Gpu;

    AffineTransform toPixels(const AffineTransform& world) const;
    bool showsSolid(uint8_t alpha) const;
    bool drawsNowhere() const;
    void useTexture(unsigned name, int width, int height);
    // `region`: whole texels.
    void addQuad(const Vec2 (&corners)[4], const Vec2 (&texels)[4], const uint8_t (&colour)[4], const Rect& region);
    void addTriangles(const std::vector<Vec2>& points, const std::vector<uint32_t>& triangles,
                      const uint8_t (&colour)[4]);
    void flush();
    void applyClipState();
    void flipStencilBit(unsigned bit);

    const GlGlyphAtlas::Glyph* glyphFor(const FontFace& face, char32_t code);
    bool buildingStencil() const;

    std::unique_ptr<Gpu> _gpu;
    GlTextureCache _textures;
    GlGlyphAtlas _glyphs;
    int _width = 0;
    int _height = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    unsigned _batchTexture = 0;
    Size _batchTextureSize;
    // Whether some quad of the batch shows only part of its texture.
    bool _batchClamped = false;
    // Quads alone share one set of indices; _indices is filled only for batches with polygons.
    bool _batchHasPolygons = false;
    std::vector<Clip> _clips;
    mutable PixelCanvas _readBack;
    mutable bool _readBackCurrent = false;
};

} // namespace engine
