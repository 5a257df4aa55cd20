/*
 * Takes the drawing and clipping calls of a renderer and ignores their arguments. No state is
 * kept, so clip calls need no order or pairing here.
 */
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws nowhere: for headless runs that need no pictures.
class NullRenderer : public Renderer {
public:
    void fillRect(const AffineTransform&, const Rect&, const Color4B&) override {}
    void fillPolygon(const AffineTransform&, const std::vector<Vec2>&, const Color4B&) override {}
    void drawTexture(Texture2D&, const Rect&, bool, const AffineTransform&, const Rect&, const Color4B&, bool,
                     bool) override {}
    void beginClipStencil(bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}
};

} // namespace engine
