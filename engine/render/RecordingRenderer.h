#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

// Keeps every call in order, so tests can check what a scene draws.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        enum class Kind { FillRect, FillPolygon, DrawTexture, BeginClipStencil, BeginClipContent, EndClip };
        Kind kind = Kind::FillRect;
        // Drawing calls: the world box of what is drawn, and its colour (tint for pictures).
        Rect worldBox;
        Color4B color;
        // DrawTexture: the texture's path, and the texture itself (compare only, it may be gone)
        std::string texture;
        const Texture2D* textureObject = nullptr;
        Rect source;
        bool rotated = false;
        bool flipX = false;
        bool flipY = false;
        // BeginClipStencil
        bool inverted = false;
        float alphaThreshold = 1;
        // Drawing calls: whether they build a clipping mask rather than the picture.
        bool intoStencil = false;
        // How many clips are open around the call.
        int clipDepth = 0;
    };

    void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) override;
    void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) override;
    void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                     const Rect& destination, const Color4B& tint, bool flipX, bool flipY) override;
    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

    const std::vector<Call>& calls() const { return _calls; }
    // The drawing calls that reach the picture, in order.
    std::vector<Call> visibleDraws() const;
    void clear() { _calls.clear(); }

private:
    Call drawing(Call::Kind kind, const Rect& worldBox, const Color4B& color) const;

    std::vector<Call> _calls;
    // Per open clip: whether it is still building its mask.
    std::vector<bool> _stencilPhase;
};

} // namespace engine
