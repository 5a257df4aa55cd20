#pragma once

// SdlRenderer: draws scenes into a picture of its own, in software.
//   canvas    size, design-to-pixel scale, clear colour
//   frames    renderScene
//   output    pixels, PNG

#include "engine/2d/Texture2D.h"
#include "engine/render/ClipMasks.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/PremultipliedCache.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class Node;
struct MappedRect;

// A scene always gives the same pixels, with or without a display: no
// graphics driver is involved, and SDL only writes the PNG files (and, through the window
// view, shows the picture). Design space (y up) maps to pixels (y down from the top-left
// corner) by the view scale, pixels per design unit. Pictures are sampled bilinearly;
// shape edges are hard. Anything that cannot be drawn (a picture that does not decode, a
// zero-size shape, a transform that flattens it) draws nothing.
class SdlRenderer : public Renderer {
public:
    // The picture is `pixelsWide` x `pixelsHigh`; its content is lost.
    void setCanvas(int pixelsWide, int pixelsHigh, float viewScale);
    // The director's frame size and view scale.
    void fitToDirector();
    int getPixelsWide() const { return _canvas.width(); }
    int getPixelsHigh() const { return _canvas.height(); }
    float getViewScale() const { return _viewScale; }
    // The picture is opaque: the alpha is ignored.
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // Clears the picture and draws `root` and everything below it. The clear is left out when
    // the first thing drawn covers the whole picture with opaque pixels.
    void renderScene(Node& root);

    // Pixels (origin top-left); transparent black outside the picture.
    Color4B pixelAt(int x, int y) const { return _canvas.pixelAt(x, y); }
    PixelView pixels() const { return _canvas.view(); }
    // False when the picture is empty or the file cannot be written; lastError() says why.
    bool savePng(const std::string& path);
    const std::string& lastError() const { return _lastError; }

    void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) override;
    void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) override;
    void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                     const Rect& destination, const Color4B& tint, bool flipX, bool flipY) override;
    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

private:
    AffineTransform toPixels(const AffineTransform& world) const;
    // Whether a solid colour of this alpha leaves a mark: on the picture, or in a stencil.
    bool showsSolid(uint8_t alpha) const;
    // Clears the picture unless this frame has drawn on it already, or `rect`, about to be
    // drawn with only opaque pixels when `opaque`, hides all of it.
    void clearUnlessHiddenBy(const MappedRect* rect, bool opaque);
    // Into the stencil being built, or onto the picture through the open clips.
    void fillSpan(int y, int x0, int x1, uint32_t premultiplied);

    PixelCanvas _canvas;
    ClipMasks _clips;
    PremultipliedCache _pictures;
    float _viewScale = 1;
    Color4B _clearColor{0, 0, 0, 255};
    bool _clearPending = false;
    std::string _lastError;
};

} // namespace engine
