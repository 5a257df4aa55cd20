#pragma once

#include "engine/base/Layer.h"

namespace engine {

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    explicit LayerColor(const Color4B& color);
};

} // namespace engine
