#pragma once

// SdlRenderer: draws scenes into a picture of its own, in software.
//   canvas    size
//   frames    renderScene, the clear left out under an opaque background
//   drawing   shapes, pictures, clipping

#include "engine/render/ClipMasks.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/PremultipliedCache.h"

namespace engine {

class Node;
struct MappedRect;

// Draws in software: a scene always gives the same pixels, with or without a display, since no
// graphics driver is involved; SDL only writes the PNG files (and, through the window view,
// shows the picture).
class SdlRenderer : public FrameRenderer {
public:
    void setCanvas(int pixelsWide, int pixelsHigh, float viewScale) override;
    int getPixelsWide() const override { return _canvas.width(); }
    int getPixelsHigh() const override { return _canvas.height(); }

    // The clear is left out when the first thing drawn covers the whole picture with opaque
    // pixels, and covers only what the last frame drew when the rest still has the colour.
    void renderScene(Node& root) override;

    void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) override;
    void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) override;
    void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                     const Rect& destination, const Color4B& tint, bool flipX, bool flipY) override;
    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

protected:
    const PixelCanvas& picture() const override { return _canvas; }

private:
    AffineTransform toPixels(const AffineTransform& world) const;
    // Whether a solid colour of this alpha leaves a mark: on the picture, or in a stencil.
    bool showsSolid(uint8_t alpha) const;
    // Clears the picture unless this frame has drawn on it already, or `rect`, about to be
    // drawn with only opaque pixels when `opaque`, hides all of it.
    void clearUnlessHiddenBy(const MappedRect* rect, bool opaque);
    void clearPicture();
    // Into the stencil being built, or onto the picture through the open clips.
    void fillSpan(int y, int x0, int x1, uint32_t premultiplied);
    // Pixels about to change on the picture (not in a stencil).
    void noteDrawn(const PixelBounds& area);

    PixelCanvas _canvas;
    ClipMasks _clips;
    PremultipliedCache _pictures;
    bool _clearPending = false;
    // Every pixel outside _drawn has the colour _clearedWith, when _clearOutsideDrawn is set:
    // a frame over a mostly empty screen then clears only what the one before drew.
    PixelBounds _drawn;
    Color4B _clearedWith;
    bool _clearOutsideDrawn = false;
};

} // namespace engine
