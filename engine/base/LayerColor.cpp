/*
 * Draws one filled rectangle, keeping the given colour as the node's own colour and opacity so
 * that cascading from parents applies when draw reads the displayed values.
 */
#include "engine/base/LayerColor.h"

#include "engine/render/Renderer.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(const Color4B& color) { return RefPtr<LayerColor>(new LayerColor(color)); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> layer = create(color);
    // Replaces the visible-area size set by the Layer constructor.
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor(const Color4B& color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const Color3B c = getDisplayedColor();
    // The rectangle is in the node's own coordinates; worldTransform places it.
    renderer.fillRect(worldTransform, {0, 0, getContentSize().width, getContentSize().height},
                      {c.r, c.g, c.b, getDisplayedOpacity()});
}

} // namespace engine
