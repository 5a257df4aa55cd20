#pragma once

// FrameRenderer: a renderer that draws whole frames into a picture of its own.
//   canvas    size, design-to-pixel scale, clear colour
//   frames    renderScene
//   output    pixels, PNG

#include "engine/2d/Texture2D.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class Node;

// Design space (y up) maps to pixels (y down from the top-left corner) by the view scale,
// pixels per design unit. Pictures are sampled bilinearly and never outside their source
// region; shape edges are hard, a pixel belonging to a shape when its centre does. Anything
// that cannot be drawn (a picture that does not decode, a zero-size shape, a transform that
// flattens it) draws nothing. Every kind of frame renderer draws the same scene alike, up to
// rounding.
class FrameRenderer : public Renderer {
public:
    // The picture is `pixelsWide` x `pixelsHigh`; its content is lost.
    virtual void setCanvas(int pixelsWide, int pixelsHigh, float viewScale) = 0;
    // The director's frame size and view scale.
    void fitToDirector();
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    float getViewScale() const { return _viewScale; }
    // The picture is opaque: the alpha is ignored.
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // Clears the picture and draws `root` and everything below it.
    virtual void renderScene(Node& root) = 0;

    // Pixels of the last frame (origin top-left); transparent black outside the picture.
    Color4B pixelAt(int x, int y) const { return picture().pixelAt(x, y); }
    PixelView pixels() const { return picture().view(); }
    // False when the picture is empty or the file cannot be written; lastError() says why.
    bool savePng(const std::string& path);
    const std::string& lastError() const { return _lastError; }

protected:
    virtual const PixelCanvas& picture() const = 0;

    float _viewScale = 1;
    Color4B _clearColor{0, 0, 0, 255};
    std::string _lastError;
};

} // namespace engine
